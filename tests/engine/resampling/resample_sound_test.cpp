#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/kernels/sample_format.h"
#include "engine/resampling/resample_sound.h"
#include "engine/resampling/resample_to_file.h"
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

  // A sound in memory at 44,100 Hz of `frames` frames of changing samples.
  Sound* SoundInMemory(ChannelLayout layout, std::int32_t bits, std::int64_t frames) {
    auto* sound = new Sound(token);
    sound->SetFormat(token, layout, bits, frames);
    sound->SetSampleRate(token, 44100);
    for (std::int32_t c = 0; c < sound->GetChannelCount(); ++c) {
      std::vector<std::int16_t> values(static_cast<std::size_t>(frames));
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t((i * (53 + 7 * c) % 50000) - 25000);
      tarvik_test::WriteSamples16(token, cache, *sound->GetChannel(c), values);
    }
    return sound;
  }

  static std::string FileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// Written as it is made, the conversion gives the file a save of the
// converted sound gives, byte for byte, over several of the writer's passes
// and in each file format and sample width.
TEST_F(ResampleSoundTest, WritingTheConversionAsItIsMadeGivesTheSavedSoundsFile) {
  struct Case {
    ChannelLayout layout;
    std::int32_t bits;
    std::int32_t rate;
    const wchar_t* extension;
  };
  const Case cases[] = {
      {channel_layout::kStereo, -32, 48000, L".wav"}, {channel_layout::kMono, 16, 48000, L".wav"},
      {channel_layout::kStereo, 24, 32000, L".wav"},  {channel_layout::kStereo, 8, 96000, L".wav"},
      {channel_layout::kMono, -64, 22050, L".aif"},   {channel_layout::kStereo, 16, 48000, L".aif"},
  };
  constexpr std::int64_t kFrames = 150001;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bits " << c.bits << " rate " << c.rate << " channels "
                                    << channel_layout::ChannelCount(c.layout));
    Sound* source = SoundInMemory(c.layout, c.bits, kFrames);
    Sound* converted = ResampleSound(token, *source, source->GetSampleFormat(), c.rate);
    ASSERT_NE(converted, nullptr);
    const std::wstring saved = folder.Path(std::wstring(L"saved") + c.extension);
    const std::wstring streamed = folder.Path(std::wstring(L"streamed") + c.extension);
    ASSERT_EQ(converted->SaveFile(token, saved, SoundWriteOptions{}), kFileOk);
    std::int64_t frames = 0;
    EXPECT_EQ(ResampleSoundToFile(token, *source, source->GetSampleFormat(), c.rate, streamed, &frames), kFileOk);
    EXPECT_EQ(frames, converted->GetLength());
    const std::string expected = FileBytes(saved);
    EXPECT_GT(expected.size(), std::size_t(kFrames));
    EXPECT_TRUE(FileBytes(streamed) == expected);
    converted->Delete(token);
    source->Delete(token);
  }
}

}  // namespace
