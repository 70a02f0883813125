// Import lists: the placement of what was read, and the one message that
// reports every file of the list that failed.

#include <gtest/gtest.h>

#include <vector>

#include "app/filework/import_failure_summary.h"
#include "app/filework/import_files.h"
#include "model/objects/folder.h"
#include "model/sounds/sound.h"
#include "tests/app/filework/filework_fixtures.h"

using namespace tarvik_test;

namespace {

constexpr wchar_t kNewerRemark[] = L"from a newer version of Tarvik.\nPlease install the latest Tarvik release.";

TEST(ImportFailureSummaryText, FirstLineAndRemarksFollowTheCounts) {
  struct Failure {
    const wchar_t* path;
    FileStatus status;
  };
  struct Case {
    int files;
    std::vector<Failure> failures;
    std::wstring text;
  };
  const Case cases[] = {
      {1, {}, L""},
      {3, {{L"C:\\a\\bad.bin", kFileCorrupt}}, L"Could not open file 'bad.bin'."},
      {2, {{L"C:\\a\\x.wav", kFileAlreadyImported}}, L"Could not open file 'x.wav'.\n\nThe sound file is already imported."},
      {3,
       {{L"C:\\a\\x.wav", kFileAlreadyImported}, {L"C:\\a\\bad.bin", kFileCorrupt}},
       L"Could not open 2 out of 3 files.\n\nThe sound file 'x.wav' is already imported."},
      {2,
       {{L"C:\\a\\x.wav", kFileAlreadyImported}, {L"C:\\a\\y.wav", kFileAlreadyImported}},
       L"Could not open any of the 2 files.\n\nThe sound files are already imported."},
      {4,
       {{L"x.wav", kFileAlreadyImported}, {L"y.wav", kFileAlreadyImported}, {L"z", kFileCorrupt}},
       L"Could not open 3 out of 4 files.\n\n2 of the sound files are already imported."},
      {1, {{L"new.tvk", kFileNewerVersion}},
       std::wstring(L"Could not open file 'new.tvk'.\n\nThe file format used in this file is ") + kNewerRemark},
      {2, {{L"new.tvk", kFileNewerVersion}, {L"z", kFileCorrupt}},
       std::wstring(L"Could not open any of the 2 files.\n\nThe file format used in 'new.tvk' is ") + kNewerRemark},
      {3, {{L"a.tvk", kFileNewerVersion}, {L"b.tvk", kFileNewerVersion}, {L"x.wav", kFileAlreadyImported}},
       std::wstring(L"Could not open any of the 3 files.\n\nThe file format used in 2 of these files are ") +
           kNewerRemark + L"\n\nThe sound file 'x.wav' is already imported."},
      {2, {{L"a.tvk", kFileNewerVersion}, {L"b.tvk", kFileNewerVersion}},
       std::wstring(L"Could not open any of the 2 files.\n\nThe file format used in these files are ") + kNewerRemark},
  };
  for (const Case& c : cases) {
    ImportFailureSummary summary;
    for (int i = 0; i < c.files; ++i) summary.CountFile();
    for (const Failure& f : c.failures) summary.AddFailure(f.path, f.status);
    EXPECT_EQ(summary.Text(), c.text);
    const bool explained = c.failures.size() == 1 && c.failures[0].status == kFileCorrupt;
    EXPECT_EQ(summary.StatusToExplain(), explained ? kFileCorrupt : kFileOk) << ToUtf8(c.text);
  }
}

class ImportFilesTest : public FileWorkTest {
 protected:
  ImportFilesTest() {
    RecordFileMessages(services, messages);
  }
  void ImportList(const std::vector<std::wstring>& paths) {
    token.Release();
    ImportFiles(paths, ImportListTarget{project.get(), target, &view}, services);
    token.AcquireExclusive();
  }

  FileWorkServices services;
  std::vector<std::wstring> messages;
  Folder* target = [this] {
    auto* f = new Folder;
    f->AttachChild(token, *project, nullptr);
    return f;
  }();
  int view = 0;
};

TEST_F(ImportFilesTest, ImportedObjectsJoinTheTargetSelectedAndFailuresMakeOneMessage) {
  const std::wstring used = Write(L"x.wav", TinyWave());
  auto* sound = new Sound(token);
  sound->AttachChild(token, *project, nullptr);
  sound->SetFilePath(token, used);
  const std::wstring fresh = Write(L"fresh.wav", TinyWave());
  const std::wstring midi = Write(L"tune.mid", TinyMidiFile());

  ImportList({fresh, used, midi});
  ASSERT_EQ(target->GetChildCount(), 2);  // the sound, and the arrangement out of the MIDI file's folder
  EXPECT_EQ(target->GetFirstChild()->GetName(), L"fresh");
  EXPECT_EQ(target->GetLastChild()->GetType(), ObjectType::Arrangement);
  for (DatabaseObject* o = target->GetFirstChild(); o != nullptr; o = o->NextSibling()) EXPECT_TRUE(o->IsSelected(&view));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Could not open file 'x.wav'.\n\nThe sound file is already imported.");
}

TEST_F(ImportFilesTest, TheStatusTextExplainsALoneOrdinaryFailure) {
  ImportList({Write(L"fresh.wav", TinyWave()), Write(L"notes.bin", "nothing")});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Could not open file 'notes.bin'.\n\n[status -987]");
  messages.clear();
  ImportList({Write(L"more.wav", TinyWave())});
  EXPECT_TRUE(messages.empty());
}

// A sound file that ends early is imported with what it holds, and a
// warning says so; a patch script that names no program is refused.
TEST_F(ImportFilesTest, ASoundThatEndsEarlyIsImportedWithAWarningAndAJunkScriptIsRefused) {
  const std::wstring cut = Write(L"cut.wav", EndingEarly(TinyWave(8), 8, 3));
  const std::wstring junk = Write(L"junk.txt", "[cubase parse file]\n\x01\x02\x03 nothing to read here\n");
  ImportList({cut, junk});
  ASSERT_EQ(target->GetChildCount(), 1);
  ASSERT_EQ(target->GetFirstChild()->GetType(), ObjectType::Sound);
  EXPECT_EQ(static_cast<Sound*>(target->GetFirstChild())->GetLength(), 3);
  EXPECT_TRUE(target->GetFirstChild()->IsSelected(&view));
  EXPECT_EQ(messages, (std::vector<std::wstring>{
                          L"[warning] Could not read all of file 'cut.wav'.\n\nFile ends early: only the data that "
                          L"is there was read.",
                          L"Could not open file 'junk.txt'.\n\n[status -988]"}));
}

}  // namespace
