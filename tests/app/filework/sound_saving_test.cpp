// Saving and exporting sounds: when a file is asked for, what is written
// (the sound itself or a copy), and how failures are reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/filework/sound_saving.h"
#include "core/files/path_utils.h"
#include "core/progress_task.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"
#include "model/sounds/sound.h"
#include "tests/app/filework/filework_fixtures.h"
#include "tests/support/channel_samples.h"

using namespace tarvik_test;

namespace {

// Drives the save and export commands with both dialogs replaced by functions that log what they
// were asked and answer from fields the test sets. The commands run with the token released, and
// the results are checked on the sound, in the logged messages and by loading the written file
// into a fresh sound. A test can also replace the save job, either to return a chosen status
// without writing or to look at the job before it writes. The sample values follow a simple
// formula, so a cut-out range can be recognised by its first and last value.
class SoundSavingCommandTest : public FileWorkTest {
 protected:
  SoundSavingCommandTest() {
    RecordFileMessages(services.files, messages);
    services.chooseSoundFile = [this](const std::wstring& title, const std::wstring& suggestion) {
      questions.push_back(title + L" | " + suggestion);
      return answer;
    };
    // Returning true means the dialog was accepted. The settings passed in are overwritten with
    // the test's choice, as if the user had entered it.
    services.exportDialog = [this](const std::wstring& caption, std::int32_t, SoundExportSettings& s) {
      captions.push_back(caption);
      s = exportChoice;
      return true;
    };
    // The services keep a pointer to this field, so a test can read here which settings the
    // command stored after the dialog.
    services.exportSettings = &settings;
  }

  // A stereo sound of `frames` frames, left counting up, right counting
  // down, with markers at the given positions.
  Sound* MakeSound(DatabaseObject* parent, std::int32_t bits, std::int64_t frames,
                   const std::vector<std::int64_t>& markers = {}) {
    // With a null parent the sound belongs to no tree, and the caller has to take ownership, as
    // the copy tests do with Owned.
    auto* sound = new Sound(token);
    if (parent != nullptr) sound->AttachChild(token, *parent, nullptr);
    sound->SetName(token, L"Take");
    // The format comes before the samples, because it gives the sound the two channels and the
    // length that the writes below rely on.
    sound->SetFormat(token, channel_layout::kStereo, bits, frames);
    sound->SetSampleRate(token, 44100);
    std::vector<std::int16_t> up(static_cast<std::size_t>(frames)), down(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < up.size(); ++i) {
      // Frame i holds 10 * (i + 1), so frame 0 is 10 and frame 199 is 2000. More than 3276 frames
      // would leave the 16-bit range.
      up[i] = std::int16_t(i * 10 + 10);
      down[i] = std::int16_t(-std::int32_t(i) * 10 - 10);
    }
    WriteSamples16(token, cache, *sound->GetChannel(0), up);
    WriteSamples16(token, cache, *sound->GetChannel(1), down);
    EventEditScope scope(token, *sound);
    scope.Begin();
    for (std::int64_t at : markers) {
      auto* marker = CreateEventOf<MarkerEvent>();
      marker->position = at;
      marker->SetText(L"m");
      scope.Insert(marker, nullptr);
    }
    scope.Commit();
    return sound;
  }

  void Run(void (*command)(const ObjectRef&, const SoundSavingServices&), Sound& sound) {
    ObjectRef ref;
    ref.Set(&sound);
    // The command receives no token, so the test gives up its own first and takes it back before
    // it touches the model again.
    token.Release();
    command(ref, services);
    token.AcquireExclusive();
  }
  void Export(Sound& sound, bool selectionOnly) {
    ObjectRef ref;
    ref.Set(&sound);
    token.Release();
    ExportSoundToFile(ref, selectionOnly, services);
    token.AcquireExclusive();
  }
  // Reads the file into a new sound outside the project, so the checks see what is on disk and not
  // what the saved sound still holds in memory.
  Owned<Sound> Load(const std::wstring& path) {
    Owned<Sound> sound(new Sound(token));
    sound->SetFilePath(token, path);
    EXPECT_EQ(sound->LoadFile(token), kFileOk);
    return sound;
  }

  SoundSavingServices services;
  SoundExportSettings settings, exportChoice;
  std::vector<std::wstring> messages, questions, captions;
  std::wstring answer;
};

TEST_F(SoundSavingCommandTest, SaveWritesOnlyEditedSoundsAndSaveAsAlways) {
  const std::wstring path = folder.Path(L"take.wav");
  Sound* sound = MakeSound(project.get(), 16, 10);
  sound->SetFilePath(token, path);
  ASSERT_EQ(sound->SaveFile(token, {}, {}), kFileOk);
  ASSERT_FALSE(sound->IsContentDirty());
  // With the file gone, its return would show that SaveSound had written an unedited sound.
  std::filesystem::remove(std::filesystem::path(path));

  Run(&SaveSound, *sound);
  EXPECT_FALSE(FileExists(path)) << "not edited: nothing is written";
  answer = folder.Path(L"copy.wav");
  Run(&SaveSoundAs, *sound);
  // The title says 'take' and not 'Take', since the sound is by now named after its file. A sound
  // that has a file suggests its full path.
  EXPECT_EQ(questions, std::vector<std::wstring>{L"Save Sound 'take' | " + path});
  EXPECT_EQ(sound->GetFilePath(), answer);
  EXPECT_EQ(Load(answer)->GetLength(), 10);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SoundSavingCommandTest, ANewSoundOfASavedProjectGoesIntoItsFolderWithoutAQuestion) {
  project->SetFilePath(token, folder.Path(L"Song") + L"/Song.tvk");
  std::filesystem::create_directories(std::filesystem::path(folder.Path(L"Song")));
  // A folder named ".." gives no folder level: nothing lands beside the project folder.
  auto* dots = new Folder;
  dots->AttachChild(token, *project, nullptr);
  dots->SetName(token, L"..");
  Sound* sound = MakeSound(dots, 16, 10);
  Run(&SaveSound, *sound);
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(IsInsideFolder(project->GetFolderPath(), sound->GetFilePath())) << ToUtf8(sound->GetFilePath());
  EXPECT_TRUE(FileExists(sound->GetFilePath()));
  EXPECT_FALSE(sound->IsContentDirty());

  // This project has no file and so no folder to save into, which is why the command has to ask.
  // The suggested name leaves out the colon, which Windows does not allow in file names.
  Owned<Project> unsaved(new Project);
  Sound* loose = MakeSound(unsaved.get(), 16, 10);
  loose->SetName(token, L"My: take");
  Run(&SaveSound, *loose);  // cancelled
  EXPECT_EQ(questions, std::vector<std::wstring>{L"Save Sound 'My: take' | My take"});
  EXPECT_TRUE(loose->GetFilePath().empty());
}

TEST_F(SoundSavingCommandTest, WriteFailuresAreReportedOnceAndCancelNotAtAll) {
  Sound* sound = MakeSound(project.get(), 16, 10);
  answer = folder.Path(L"out.wav");
  FileStatus result = kFileDiskFull;
  // The job captures the status by reference, so the assignment further down changes what the
  // second run returns.
  services.runSaveJob = [&](SaveJob&) { return result; };
  Run(&SaveSoundAs, *sound);
  result = kFileCancelled;
  Run(&SaveSoundAs, *sound);
  // One message after two runs: the full disk is reported, the cancelled save adds nothing.
  EXPECT_EQ(messages, std::vector<std::wstring>{L"Could not save file 'out.wav'.\n\n[status -994]"});
}

// A save that fails leaves the sound with the file and name it had: the
// new file is not there.
TEST_F(SoundSavingCommandTest, AFailedSaveChangesNoPath) {
  project->SetFilePath(token, folder.Path(L"Song") + L"/Song.tvk");
  std::filesystem::create_directories(std::filesystem::path(folder.Path(L"Song")));
  services.runSaveJob = [](SaveJob&) { return kFileDiskFull; };
  answer = folder.Path(L"out.wav");
  const struct {
    const char* what;
    void (*command)(const ObjectRef&, const SoundSavingServices&);
    const wchar_t* path;  // the sound's file before, none when empty
  } cases[] = {
      {"save as over a file", &SaveSoundAs, L"take.wav"},
      {"save as without a file", &SaveSoundAs, L""},
      {"the first save into the project folder", &SaveSound, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sound* sound = MakeSound(project.get(), 16, 10);
    const std::wstring path = *c.path ? folder.Path(c.path) : std::wstring();
    if (!path.empty()) sound->SetFilePath(token, path);
    // The name is set after the path, so "Kick" differs from both the old and the new file name. A
    // save that renamed the sound in spite of failing would show up below.
    sound->SetName(token, L"Kick");
    Run(c.command, *sound);
    EXPECT_EQ(sound->GetFilePath(), path);
    EXPECT_EQ(sound->GetName(), L"Kick");
    EXPECT_TRUE(sound->IsContentDirty());
  }
}

TEST_F(SoundSavingCommandTest, AnExportAtTheSoundsOwnResolutionWritesTheSoundItself) {
  Sound* sound = MakeSound(project.get(), 16, 100);
  sound->SetFilePath(token, folder.Path(L"own.wav"));
  answer = folder.Path(L"export.wav");
  // The sound has 16 bits already and no normalizing is asked for, so no copy is needed and the
  // job receives the sound itself.
  exportChoice = {16, false};
  const DatabaseObject* written = nullptr;
  // Notes which object the job is about to write, then does the real writing, so the exported file
  // can be loaded afterwards.
  services.runSaveJob = [&](SaveJob& job) {
    EXPECT_EQ(job.Items().size(), 1u);
    written = static_cast<DatabaseObject*>(job.Items().front()->object.Get());
    EXPECT_EQ(job.Items().front()->kind, SaveJob::Kind::Export);
    ProgressTask task;
    return job.WriteAll(task);
  };
  Export(*sound, false);
  EXPECT_EQ(written, sound);
  EXPECT_EQ(captions, std::vector<std::wstring>{L"Export to Sound File"});
  EXPECT_EQ(settings.bitResolution, 16);
  EXPECT_EQ(sound->GetFilePath(), folder.Path(L"own.wav"));  // an export leaves the sound's own file
  EXPECT_EQ(Load(answer)->GetLength(), 100);

  exportChoice = {24, false};
  Export(*sound, true);
  // The pointer is compared but not followed, as a copy made for the export need not outlive it.
  EXPECT_NE(written, sound);
  EXPECT_EQ(captions.back(), L"Export Selection to Sound File");
  EXPECT_EQ(Load(answer)->GetBits(), 24);
}

// An export of a sound whose file went away refuses with the missing-file
// text, whether it writes the sound itself or a copy at another
// resolution: no file is written, and the sound shows as missing.
TEST_F(SoundSavingCommandTest, AnExportOfASoundWhoseFileWentAwayRefuses) {
  const std::wstring own = folder.Path(L"own.wav");
  // Writes the file that both passes load. The sound used for this is not the one exported.
  ASSERT_EQ(MakeSound(project.get(), 16, 100)->SaveFile(token, own, {}), kFileOk);
  answer = folder.Path(L"export.wav");
  for (std::int32_t bits : {16, 24}) {
    SCOPED_TRACE(bits);
    Owned<Sound> sound = Load(own);
    // The cache lets go of the file before the rename; a handle left open could block the rename
    // or go on supplying the samples.
    cache.CloseSoundFile(token, own);
    std::filesystem::rename(std::filesystem::path(own), std::filesystem::path(own + L".away"));
    exportChoice = {bits, false};
    messages.clear();
    Export(*sound, false);
    EXPECT_EQ(messages, std::vector<std::wstring>{L"Could not save file 'export.wav'.\n\n[status -992]"});
    EXPECT_FALSE(FileExists(answer));
    EXPECT_TRUE(sound->IsMissing());
    // The sound is released before the file gets its name back, so the next pass starts with a
    // newly loaded one that is not marked as missing.
    sound.reset();
    std::filesystem::rename(std::filesystem::path(own + L".away"), std::filesystem::path(own));
  }
}

class SoundExportCopyTest : public SoundSavingCommandTest {
 protected:
  // MakeExportCopy hands over a new object. Wrapping it here ties its lifetime to the test.
  Owned<Sound> Copy(Sound& sound, bool selectionOnly, SoundExportSettings s) {
    return Owned<Sound>(MakeExportCopy(token, sound, selectionOnly, s));
  }
  std::int16_t Peak(Sound& sound, std::int32_t channel) {
    std::vector<std::int16_t> values = ReadSamples16(token, cache, *sound.GetChannel(channel));
    std::int16_t peak = 0;
    for (std::int16_t v : values) peak = std::max<std::int16_t>(peak, std::int16_t(std::abs(v)));
    return peak;
  }
};

TEST_F(SoundExportCopyTest, ASelectionExportKeepsEveryChannelAndTheMarkersOfTheRange) {
  Owned<Sound> sound(MakeSound(nullptr, 16, 1000, {100, 300, 599, 600, 800}));
  sound->SetSelectionRange(token, 200, 600);
  // Deselecting the right channel does not drop it from the copy: the channel count stays 2, but
  // its samples come out silent.
  sound->GetChannel(1)->SetSelected(false);
  Owned<Sound> copy = Copy(*sound, true, {24, false});
  EXPECT_EQ(copy->GetChannelCount(), 2);
  EXPECT_EQ(copy->GetBits(), 24);
  EXPECT_EQ(copy->GetLength(), 400);
  EXPECT_EQ(copy->GetSampleRate(), 44100);
  std::vector<std::int16_t> left = ReadSamples16(token, cache, *copy->GetChannel(0));
  // The range takes in its start and leaves out its end: frame 200 holds 2010 and frame 599 holds
  // 6000, which makes 400 frames.
  EXPECT_EQ(left.front(), 2010);
  EXPECT_EQ(left.back(), 6000);
  EXPECT_EQ(Peak(*copy, 1), 0);
  std::vector<std::int64_t> markers;
  for (const Event* e = copy->FirstEvent(); e != nullptr; e = copy->NextEvent(e)) markers.push_back(e->position);
  // Marker positions count from the start of the range: 300 becomes 100 and 599 becomes 399. The
  // markers at 100 and 800 lie outside, and the one at 600 sits on the excluded end.
  EXPECT_EQ(markers, (std::vector<std::int64_t>{100, 399}));
  EXPECT_EQ(copy->GetSelectionStart(), 0);
  EXPECT_EQ(copy->GetSelectionEnd(), 400);
  EXPECT_EQ(copy->GetProject(), nullptr);
}

TEST_F(SoundExportCopyTest, NormalizingConvertsAfterwardsOnlyFromFinerData) {
  struct Case {
    std::int32_t soundBits;
    SoundExportSettings settings;
    bool convertsLater;
  };
  // The answer is true when normalizing is on and the sound is finer than the target, as with 24
  // to 16. Equal or finer targets, or no normalizing, give false.
  const Case cases[] = {
      {-32, {16, true}, true}, {24, {16, true}, true}, {16, {24, true}, false},
      {16, {16, true}, false}, {-32, {16, false}, false}, {-32, {-32, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soundBits);
    EXPECT_EQ(ConvertsAfterNormalizing(c.soundBits, c.settings), c.convertsLater);
  }

  // An empty selection exports the whole sound, normalized, at the bits asked for.
  for (std::int32_t bits : {-32, 16}) {
    Owned<Sound> sound(MakeSound(nullptr, bits, 50));
    // The two passes cover both orders of work: -32 to 16 converts after normalizing, 16 to 24
    // does not.
    Owned<Sound> copy = Copy(*sound, true, {bits < 0 ? 16 : 24, true});
    EXPECT_EQ(copy->GetLength(), 50);
    EXPECT_EQ(copy->GetBits(), bits < 0 ? 16 : 24);
    // The loudest source sample is 50 * 10 = 500, so a peak of 32000 or more can only come from
    // normalizing.
    EXPECT_GE(Peak(*copy, 0), 32000);
    // The steps that made the copy leave nothing in its history.
    EXPECT_TRUE(copy->History().Empty());
  }
}

}  // namespace
