#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/kernels/sample_format.h"
#include "engine/resampling/resample_sound.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/support/channel_samples.h"
#include "tests/support/temp_folder.h"

namespace {

class ResampleSoundTest : public ::testing::Test {
 protected:
  ResampleSoundTest() { InstallStandardSoundFormats(); }

  // A stereo 16-bit WAVE file at 44,100 Hz of `frames` frames of changing
  // samples, loaded again: its blocks are bound to the file, nothing read.
  Sound* LoadedStereoFile(std::int64_t frames) {
    auto* written = new Sound(token);
    written->SetFormat(token, channel_layout::kStereo, 16, frames);
    written->SetSampleRate(token, 44100);
    for (std::int32_t c = 0; c < 2; ++c) {
      std::vector<std::int16_t> values(static_cast<std::size_t>(frames));
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t((i * (37 + c) % 40000) - 20000);
      tarvik_test::WriteSamples16(token, cache, *written->GetChannel(c), values);
    }
    const std::wstring path = folder.Path(L"in.wav");
    EXPECT_TRUE(Succeeded(written->SaveFile(token, path, SoundWriteOptions{})));
    written->Delete(token);
    auto* sound = new Sound(token);
    sound->SetFilePath(token, path);
    EXPECT_TRUE(Succeeded(sound->LoadFile(token)));
    return sound;
  }

  std::vector<std::vector<std::int16_t>> Channels(const Sound& sound) {
    std::vector<std::vector<std::int16_t>> channels;
    for (std::int32_t c = 0; c < sound.GetChannelCount(); ++c)
      channels.push_back(tarvik_test::ReadSamples16(token, cache, *sound.GetChannel(c)));
    return channels;
  }

  int ResidentBlocks(const Sound& sound) {
    SampleCacheLock hold(cache.Mutex());
    int resident = 0;
    for (std::int32_t c = 0; c < sound.GetChannelCount(); ++c)
      for (const SampleBlock* b = sound.GetChannel(c)->FirstBlock(); b != nullptr; b = sound.GetChannel(c)->NextBlock(b))
        resident += b->Residence() == BlockResidence::Resident ? 1 : 0;
    return resident;
  }

  SampleBlockCache cache;
  LockToken token{ProjectLockGuard::Mode::Exclusive};
  tarvik_test::TempFolder folder;
};

// The conversion passes through the source once: the blocks it read from
// the file go back to it behind the cursor, and the result is the same as
// from a source held in memory.
TEST_F(ResampleSoundTest, ASourceReadFromItsFileIsHandedBackAndConvertsAsFromMemory) {
  constexpr std::int64_t kFrames = 3 * SampleBlock::kMaxFrames + 999;
  Sound* source = LoadedStereoFile(kFrames);
  ASSERT_EQ(ResidentBlocks(*source), 0);
  Sound* fromFile = ResampleSound(token, *source, kInt16, 48000);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(ResidentBlocks(*source), 0) << "the source's blocks went back to the file";

  Channels(*source);  // the whole source in memory
  ASSERT_EQ(ResidentBlocks(*source), 8);
  Sound* fromMemory = ResampleSound(token, *source, kInt16, 48000);
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_EQ(fromFile->GetLength(), (kFrames * 48000 + 44099) / 44100);
  EXPECT_EQ(Channels(*fromFile), Channels(*fromMemory));
  fromFile->Delete(token);
  fromMemory->Delete(token);
  source->Delete(token);
}

}  // namespace
