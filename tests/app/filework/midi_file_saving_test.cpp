// The MIDI export command: a file dialog, a new file, one message on failure.

#include <gtest/gtest.h>

#include <vector>

#include "app/filework/midi_file_saving.h"
#include "core/files/path_utils.h"
#include "model/arrangement/arrangement.h"
#include "tests/app/filework/filework_fixtures.h"

using namespace tarvik_test;

namespace {

// Runs the export command on one arrangement in a project, with the file dialog replaced by a
// function that logs the question and returns the path the test has set. An empty answer stands
// for a cancelled dialog. Export gives up the token while the command runs and takes it back
// afterwards, so the test body can go on using the model.
class MidiFileSavingTest : public FileWorkTest {
 protected:
  MidiFileSavingTest() {
    RecordFileMessages(services.files, messages);
    services.chooseMidiFile = [this](const std::wstring& title, const std::wstring& suggestion) {
      questions.push_back(title + L" | " + suggestion);
      return answer;
    };
    arrangement->AttachChild(token, *project, nullptr);
    arrangement->SetName(token, L"Song: A");
  }
  void Export() {
    ObjectRef sequence, track;
    sequence.Set(arrangement);
    token.Release();
    ExportMidiFile(sequence, track, false, services);
    token.AcquireExclusive();
  }

  MidiSavingServices services;
  Arrangement* arrangement = new Arrangement(token);
  std::vector<std::wstring> messages, questions;
  std::wstring answer;
};

TEST_F(MidiFileSavingTest, AnArrangementGoesIntoTheChosenFileAndFailuresAreReported) {
  Export();  // cancelled
  EXPECT_EQ(questions, std::vector<std::wstring>{L"Export 'Song: A' to MIDI File | Song A"});
  answer = folder.Path(L"song.mid");
  Export();
  EXPECT_EQ(ReadFileBytes(answer).substr(0, 4), "MThd");
  EXPECT_TRUE(messages.empty());
  // The folder does not exist, so the file cannot be created. The check below compares the start
  // of the message and leaves the status number open.
  answer = folder.Path(L"no such folder") + L"/song.mid";
  Export();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(L"Could not save file 'song.mid'.\n\n[status -", 0), 0u) << ToUtf8(messages[0]);
}

#ifdef _WIN32
TEST_F(MidiFileSavingTest, AFileOpenElsewhereIsReportedAsLocked) {
  answer = folder.Path(L"open.mid");
  // This handle has to stay open until Export returns, since it is what blocks the file.
  FileHandle other(answer);
  ASSERT_EQ(other.Create(kFileExclusive), kFileOk);
  Export();
  EXPECT_EQ(messages, std::vector<std::wstring>{L"Could not save file 'open.mid'.\n\n[status -991]"});
}
#endif

}  // namespace
