// Sound files that grow while a take records: after every append the file
// is complete; a WAVE file turns into RF64 once its sizes outgrow 32 bits
// (tried here with a small limit), an AIFC file stops growing there. sox and
// the program's own readers read them back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/files/temporary_save.h"
#include "core/text/utf8.h"
#include "engine/kernels/sample_format.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "storage/soundfiles/growing_sound_file.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/support/channel_samples.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {


class GrowingSoundFileTest : public ModelTest {
 protected:
  GrowingSoundFileTest() { InstallStandardSoundFormats(); }

  Owned<Sound> GrowingSource(std::int64_t frames) { return CountingStereoSound(token, cache, frames); }
  std::vector<std::int16_t> GrowingSamples(Sound& sound, std::int32_t channel) {
    return ReadSamples16(token, cache, *sound.GetChannel(channel));
  }
  // Appends the frames in steps of `step`, checking the file after each.
  void GrowInSteps(GrowingSoundFile& file, Sound& source, std::int64_t step) {
    std::vector<SoundChannel*> channels{source.GetChannel(0), source.GetChannel(1)};
    for (std::int64_t from = 0; from < source.GetLength(); from += step) {
      SampleCacheLock hold(cache.Mutex());
      ASSERT_EQ(file.Append(token, channels, from, std::min(step, source.GetLength() - from)), kFileOk);
#ifndef _WIN32
      EXPECT_EQ(SoxiAnswer(file.Path(), "-s"), std::to_string(file.Frames())) << "after frame " << from;
#endif
    }
  }

  SampleBlockCache cache;
};

TEST_F(GrowingSoundFileTest, AWaveFileBecomesRf64WhenItOutgrowsItsSizesAndStaysReadable) {
  struct Case {
    std::uint64_t largestForm;
    const char* form;
    const char* firstChunk;
  } cases[] = {
      {GrowingSoundFile::kLargest32BitForm, "RIFF", "JUNK"},
      // Room for the header and 1,000 frames in 32-bit sizes.
      {72 + 4000, "RF64", "ds64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    TempFolder folder;
    Owned<Sound> source = GrowingSource(3000);
    const std::wstring path = folder.Path(L"take.wav");
    GrowingSoundFile file(path, GrowingSoundFile::Container::kWave, c.largestForm);
    ASSERT_EQ(file.Create(channel_layout::kStereo, 2, 16, 44100), kFileOk);
    GrowInSteps(file, *source, 700);
    ASSERT_EQ(file.Close(), kFileOk);
    const std::string bytes = ReadFileBytes(path);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 4), c.form);
    EXPECT_EQ(bytes.substr(12, 4), c.firstChunk);

    Owned<Sound> read(new Sound(token));
    read->SetFilePath(token, path);
    ASSERT_EQ(read->LoadFile(token), kFileOk);
    EXPECT_EQ(read->GetLength(), 3000);
    EXPECT_EQ(GrowingSamples(*read, 1), GrowingSamples(*source, 1));
    EXPECT_TRUE(read->ForeignChunks().empty()) << "the placeholder chunk is not kept with the sound";
  }
}

TEST_F(GrowingSoundFileTest, AnAifcFileGrowsUntilItsSizesAreFull) {
  TempFolder folder;
  Owned<Sound> source = GrowingSource(3000);
  const std::wstring path = folder.Path(L"take.aif");
  GrowingSoundFile file(path, GrowingSoundFile::Container::kAifc);
  ASSERT_EQ(file.Create(channel_layout::kStereo, 2, 16, 44100), kFileOk);
  GrowInSteps(file, *source, 500);
  ASSERT_EQ(file.Frames(), 3000);
  {
    std::vector<SoundChannel*> channels{source->GetChannel(0), source->GetChannel(1)};
    // Room for the header and 1,000 frames.
    GrowingSoundFile full(folder.Path(L"full.aif"), GrowingSoundFile::Container::kAifc, 64 + 4000);
    ASSERT_EQ(full.Create(channel_layout::kStereo, 2, 16, 44100), kFileOk);
    SampleCacheLock hold(cache.Mutex());
    EXPECT_EQ(full.Append(token, channels, 0, 500), kFileOk);
    EXPECT_EQ(full.Append(token, channels, 500, 1000), kFileCannotWrite) << "past its largest size";
    EXPECT_EQ(full.Frames(), 500) << "what it held stays";
  }
  ASSERT_EQ(file.Close(), kFileOk);
  Owned<Sound> read(new Sound(token));
  read->SetFilePath(token, path);
  ASSERT_EQ(read->LoadFile(token), kFileOk);
  EXPECT_EQ(read->GetLength(), 3000);
  EXPECT_EQ(GrowingSamples(*read, 0), GrowingSamples(*source, 0));
}

// Between appends nothing holds the take open, so a save of its sound can
// put a new file in its place; the next append then leaves that file alone.
TEST_F(GrowingSoundFileTest, BetweenAppendsTheFileCanBeReplacedAndIsThenLeftAlone) {
  TempFolder folder;
  Owned<Sound> source = GrowingSource(1000);
  std::vector<SoundChannel*> channels{source->GetChannel(0), source->GetChannel(1)};
  const std::wstring path = folder.Path(L"take.wav");
  GrowingSoundFile file(path, GrowingSoundFile::Container::kWave);
  ASSERT_EQ(file.Create(channel_layout::kStereo, 2, 16, 44100), kFileOk);
  {
    SampleCacheLock hold(cache.Mutex());
    ASSERT_EQ(file.Append(token, channels, 0, 500), kFileOk);
  }
  const std::wstring saved = path + L"Temp001";
  WriteFileBytes(saved, "the saved take");
  ASSERT_EQ(ReplaceWithTemporary(saved, path), kFileOk) << "no handle is left on the take";
  SampleCacheLock hold(cache.Mutex());
  EXPECT_EQ(file.Append(token, channels, 500, 500), kFileCannotWrite);
  EXPECT_EQ(ReadFileBytes(path), "the saved take");
}

}  // namespace
