// Saving sounds through the file formats: the temporary file and its
// replace, the blocks rebound after a save over the sound's own file, and
// the one channel set of a selection; and a sound whose file goes away
// before the cache's worker read its overview.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/path_utils.h"
#include "core/platform/native_file.h"
#include "engine/kernels/sample_format.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "core/text/utf8.h"
#include "storage/databases/waveform_cache.h"
#include "storage/databases/waveform_overview.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

std::vector<std::wstring> replaced;
FileError failWith = FileError::None;
// How many replaces fail before they work again (all of them when negative).
int failingReplaces = -1;

FileError RecordingReplace(const std::wstring& from, const std::wstring& to) {
  replaced.push_back(from + L" -> " + to);
  if (failWith != FileError::None && failingReplaces != 0) {
    if (failingReplaces > 0) --failingReplaces;
    return failWith;
  }
  return DefaultFileSystemCalls().replace(from, to);
}

class SoundSavingTest : public ModelTest {
 protected:
  SoundSavingTest() {
    InstallStandardSoundFormats();
    replaced.clear();
    failWith = FileError::None;
    failingReplaces = -1;
  }

  // A stereo 16-bit sound of `frames` frames, channel c holding c * 1000 + i % 997.
  Owned<Sound> MakeSound(std::int64_t frames) { return CountingStereoSound(token, cache, frames); }
  std::vector<std::int16_t> Samples(Sound& sound, std::int32_t channel) {
    std::vector<std::int16_t> values(std::size_t(sound.GetLength()));
    SampleCacheLock hold(cache.Mutex());
    SampleReadCursor reader;
    reader.Reset(sound.GetChannel(channel), true);
    reader.Read(token, SampleTransfer{std::int32_t(values.size()), values.data(), kInt16, 1});
    return values;
  }
  Owned<Sound> Load(const std::wstring& path) {
    Owned<Sound> sound(new Sound(token));
    sound->SetFilePath(token, path);
    EXPECT_EQ(sound->LoadFile(token), kFileOk);
    return sound;
  }
  void AddMarker(Sound& sound, std::int64_t position, const wchar_t* text) {
    auto* marker = CreateEventOf<MarkerEvent>();
    marker->position = position;
    marker->SetText(text);
    EventEditScope scope(token, sound);
    scope.Begin();
    scope.Insert(marker, nullptr);
    scope.Commit();
  }

  SampleBlockCache cache;
  TempFolder folder;
  NativeFileCalls calls = [] {
    NativeFileCalls c = DefaultFileSystemCalls();
    c.replace = &RecordingReplace;
    return c;
  }();
  ScopedFileSystemCalls scoped{calls};
};

TEST_F(SoundSavingTest, ANewFileAndAnExistingOneAreBothReplacedInOneStep) {
  for (const wchar_t* name : {L"take.wav", L"take.aif"}) {
    replaced.clear();
    const std::wstring target = folder.Path(name);
    auto sound = MakeSound(100);
    sound->SetFilePath(token, target);
    ASSERT_EQ(sound->SaveFile(token, L"", SoundWriteOptions{}), kFileOk);
    EXPECT_EQ(replaced, std::vector<std::wstring>{target + L"Temp001 -> " + target}) << "nothing there yet";
    EXPECT_FALSE(sound->IsContentDirty());

    replaced.clear();
    ASSERT_EQ(sound->SaveFile(token, L"", SoundWriteOptions{}), kFileOk);
    EXPECT_EQ(replaced, std::vector<std::wstring>{target + L"Temp001 -> " + target});
    EXPECT_FALSE(FileExists(target + L"Temp001"));
    EXPECT_EQ(Samples(*Load(target), 1), Samples(*sound, 1)) << name;
  }
}

// The sound still holds the new version, so nothing is left beside the
// old file: the next save writes it again.
TEST_F(SoundSavingTest, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
  const std::wstring target = folder.Path(L"take.wav");
  WriteFileBytes(target, "the old version");
  auto sound = MakeSound(100);
  sound->SetFilePath(token, target);
  const std::vector<std::int16_t> samples = Samples(*sound, 0);
  failWith = FileError::AccessDenied;
  EXPECT_EQ(sound->SaveFile(token, L"", SoundWriteOptions{}), kFileInaccessible);
  EXPECT_EQ(ReadFileBytes(target), "the old version");
  EXPECT_FALSE(FileExists(target + L"Temp001"));
  EXPECT_TRUE(sound->IsContentDirty());
  EXPECT_EQ(Samples(*sound, 0), samples);
  failWith = FileError::None;
  ASSERT_EQ(sound->SaveFile(token, L"", SoundWriteOptions{}), kFileOk);
  EXPECT_EQ(Samples(*Load(target), 0), samples);
  EXPECT_FALSE(sound->IsContentDirty());
}

// A reader that lets go of the file soon after the save asked it to (an
// overview pass at its next piece) does not make the save fail.
TEST_F(SoundSavingTest, AReplaceThatMeetsTheFileInUseForAMomentIsTriedAgain) {
  for (const FileError error : {FileError::AccessDenied, FileError::SharingViolation}) {
    const std::wstring target = folder.Path(error == FileError::AccessDenied ? L"denied.wav" : L"shared.wav");
    WriteFileBytes(target, "the old version");
    auto sound = MakeSound(100);
    sound->SetFilePath(token, target);
    failWith = error;
    failingReplaces = 3;
    ASSERT_EQ(sound->SaveFile(token, L"", SoundWriteOptions{}), kFileOk);
    EXPECT_EQ(Samples(*Load(target), 0), Samples(*sound, 0));
    EXPECT_FALSE(FileExists(target + L"Temp001"));
  }
}

TEST_F(SoundSavingTest, BlocksReadTheNewFileAfterASaveOverTheOwnFile) {
  const std::wstring path = folder.Path(L"take.wav");
  std::vector<std::int16_t> left, right;
  {
    auto made = MakeSound(150000);
    left = Samples(*made, 0);
    right = Samples(*made, 1);
    ASSERT_EQ(made->SaveFile(token, path, SoundWriteOptions{}), kFileOk);
  }
  auto sound = Load(path);
  // A longer header moves the samples in the new file.
  AddMarker(*sound, 10, L"a marker with a long text that moves the data chunk");
  replaced.clear();
  ASSERT_EQ(sound->SaveFile(token, L"", SoundWriteOptions{}), kFileOk);
  EXPECT_EQ(replaced.size(), 1u);
  for (std::int32_t c = 0; c < 2; ++c) {
    for (const SampleBlock* b = sound->GetChannel(c)->FirstBlock(); b != nullptr;
         b = sound->GetChannel(c)->NextBlock(b))
      EXPECT_NE(b->Residence(), BlockResidence::Resident) << "the check below reads the file";
  }
  EXPECT_EQ(Samples(*sound, 0), left);
  EXPECT_EQ(Samples(*sound, 1), right);
}

// A sound whose file went away cannot be saved: its samples would be
// written as silence. Nothing is left at the target, nothing is read from
// the file being written (for a save over the sound's own path it has the
// same name), and no handle on it is kept. Every block stays bound to the
// sound's file and the sound shows as missing; once the file is back the
// sound reads as it did and saves again, over its own file no longer
// missing.
TEST_F(SoundSavingTest, ASoundWhoseFileWentAwayIsNotWrittenAsSilence) {
  const std::wstring path = folder.Path(L"take.wav");
  std::vector<std::int16_t> left, right;
  {
    auto made = MakeSound(150000);
    left = Samples(*made, 0);
    right = Samples(*made, 1);
    ASSERT_EQ(made->SaveFile(token, path, SoundWriteOptions{}), kFileOk);
  }
  for (const wchar_t* name : {L"copy.wav", L""}) {
    SCOPED_TRACE(*name ? "another file" : "its own file");
    const std::wstring target = *name ? folder.Path(name) : L"";
    auto sound = Load(path);
    cache.CloseSoundFile(token, path);
    std::filesystem::rename(std::filesystem::path(path), std::filesystem::path(path + L".away"));
    EXPECT_EQ(sound->SaveFile(token, target, SoundWriteOptions{}), kFileNotFound);
    EXPECT_FALSE(FileExists(*name ? target : path));
    EXPECT_FALSE(FileExists(path + L"Temp001"));
    EXPECT_TRUE(sound->IsMissing());
    for (const SoundChannel* channel : sound->Channels()) {
      for (const SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
        ASSERT_NE(b->File(), nullptr);
        EXPECT_EQ(b->File()->file.Path(), path);
        EXPECT_FALSE(b->File()->file.IsOpen());
        EXPECT_EQ(b->Residence(), BlockResidence::Stored);
      }
    }

    std::filesystem::rename(std::filesystem::path(path + L".away"), std::filesystem::path(path));
    EXPECT_EQ(Samples(*sound, 0), left);
    EXPECT_EQ(Samples(*sound, 1), right);
    ASSERT_EQ(sound->SaveFile(token, target, SoundWriteOptions{}), kFileOk);
    if (!*name) {
      EXPECT_FALSE(sound->IsMissing()) << "its own file holds it again";
    }
    const std::wstring saved = *name ? target : path;
    EXPECT_EQ(Samples(*Load(saved), 1), right);
#ifndef _WIN32
    EXPECT_EQ(SoxiAnswer(saved, "-s"), "150000");
#endif
  }
}

TEST_F(SoundSavingTest, ASoundWhoseFileGoesAwayBeforeItsOverviewIsReadShowsAsUnavailableUntilItIsBack) {
  const std::wstring path = folder.Path(L"take.wav");
  ASSERT_EQ(MakeSound(150000)->SaveFile(token, path, SoundWriteOptions{}), kFileOk);
  auto sound = Load(path);
  ASSERT_FALSE(sound->IsMissing());
  cache.CloseSoundFile(token, path);
  std::filesystem::rename(std::filesystem::path(path), std::filesystem::path(path + L".away"));
  cache.Work();
  EXPECT_TRUE(sound->IsMissing());
  for (const SoundChannel* channel : sound->Channels()) EXPECT_FALSE(channel->FirstBlock()->IsOverviewValid());
  // Back again: a later pass reads it, and the sound is available again.
  std::filesystem::rename(std::filesystem::path(path + L".away"), std::filesystem::path(path));
  cache.Work();
  EXPECT_FALSE(sound->IsMissing());
  for (const SoundChannel* channel : sound->Channels()) EXPECT_TRUE(channel->FirstBlock()->IsOverviewValid());
}

// Saving the whole sound leaves the overview of the file it wrote in the
// waveform cache: the file read again has every overview at once, and asks
// for no overview pass.
TEST_F(SoundSavingTest, SavingStoresTheOverviewOfTheWrittenFile) {
  WaveformCache waveforms;
  ASSERT_TRUE(waveforms.Open(ToUtf8(folder.Path(L"WaveformImageCache.db")))) << waveforms.LastError();
  const std::wstring path = folder.Path(L"take.wav");
  auto sound = MakeSound(150000);
  sound->SetFilePath(token, path);
  std::vector<std::int16_t> expected;
  {
    SampleCacheLock hold(cache.Mutex());
    ASSERT_TRUE(GatherOverview(token, sound->Channels(), sound->GetLength(), expected));
  }
  for (const char* save : {"written directly", "over the file through a temporary one"}) {
    ASSERT_EQ(sound->SaveFile(token, L"", SoundWriteOptions{}), kFileOk) << save;
    auto again = Load(path);
    for (const SoundChannel* channel : again->Channels()) {
      for (const SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
        ASSERT_EQ(b->Residence(), BlockResidence::Stored) << save;
        ASSERT_TRUE(b->IsOverviewValid()) << save;
      }
    }
    std::vector<std::int16_t> found;
    {
      SampleCacheLock hold(cache.Mutex());
      ASSERT_TRUE(GatherOverview(token, again->Channels(), again->GetLength(), found)) << save;
    }
    EXPECT_EQ(found, expected) << save;
    for (const CacheFile* f = cache.FirstSoundFile(); f != nullptr; f = cache.NextSoundFile(f))
      EXPECT_FALSE(f->overviewWanted) << save;
  }
}

TEST_F(SoundSavingTest, ASelectionIsWrittenWithOneChannelSet) {
  auto sound = MakeSound(300);
  sound->GetChannel(1)->SetSelected(false);
  AddMarker(*sound, 150, L"in");
  AddMarker(*sound, 250, L"out");
  SoundWriteOptions selection;
  selection.selectionOnly = true;
  struct Case {
    std::int64_t start, end;
    std::int64_t frames;
    std::int64_t firstSample;
    std::int32_t markers;
  };
  for (const Case& c : {Case{100, 200, 100, 100, 1}, Case{0, 0, 300, 0, 2}}) {
    for (const wchar_t* name : {L"part.wav", L"part.aif"}) {
      sound->SetSelectionRange(token, c.start, c.end);
      const std::wstring path = folder.Path(name);
      ASSERT_EQ(sound->SaveFile(token, path, selection), kFileOk);
      auto part = Load(path);
      ASSERT_EQ(part->GetChannelCount(), 1) << "the selected channel, even for an empty selection";
      ASSERT_EQ(part->GetLength(), c.frames) << name;
      EXPECT_EQ(Samples(*part, 0).front(), c.firstSample);
      EXPECT_EQ(part->GetEventCount(), c.markers);
      if (c.start == 100) {
        EXPECT_EQ(part->FirstEvent()->position, 50) << "markers count from the range start";
      }
    }
  }
}

}  // namespace
