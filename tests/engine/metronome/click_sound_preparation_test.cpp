#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/kernels/sample_format.h"
#include "engine/metronome/metronome_sounds.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/support/temp_folder.h"

namespace {

class ClickPreparationTest : public ::testing::Test {
 protected:
  ClickPreparationTest() { InstallStandardSoundFormats(); }

  // A WAVE file of `frames` frames at `rate`: stereo 24-bit with the left
  // channel at +0.5 and the right at -0.5, or mono 16-bit at +0.5.
  std::wstring WriteClickFile(const std::wstring& name, std::int32_t rate, std::int64_t frames, bool stereo24) {
    auto* sound = new Sound(token);
    sound->SetFormat(token, stereo24 ? channel_layout::kStereo : channel_layout::kMono, stereo24 ? 24 : 16, frames);
    sound->SetSampleRate(token, rate);
    for (std::int32_t c = 0; c < sound->GetChannelCount(); ++c) {
      std::vector<float> values(std::size_t(frames), c == 0 ? 0.5f : -0.5f);
      SampleCacheLock hold(cache.Mutex());
      SampleWriteCursor writer;
      writer.Reset(sound->GetChannel(c), false);
      writer.Write(token, SampleTransfer{std::int32_t(frames), values.data(), kFloat32, 1});
    }
    const std::wstring path = folder.Path(name);
    EXPECT_TRUE(Succeeded(sound->SaveFile(token, path, SoundWriteOptions{})));
    sound->Delete(token);
    return path;
  }

  SampleBlockCache cache;
  LockToken token{ProjectLockGuard::Mode::Exclusive};
  tarvik_test::TempFolder folder;
};

// A click longer than a second keeps its first second, from the left
// channel of a stereo 24-bit file, with the last 10 ms faded by
// 1 - (k / n)^2; resampled it has ceil(frames × new rate / rate) frames.
TEST_F(ClickPreparationTest, ALongStereoClickIsCutToOneSecondFadedAndResampled) {
  const std::wstring path = WriteClickFile(L"c1.wav", 48000, 72000, true);
  const ClickSamples click = MetronomeSounds::PrepareSound(token, path, 48000);
  ASSERT_EQ(click.size(), 48000u);
  EXPECT_EQ(click[0], 16384);
  EXPECT_EQ(click[47519], 16384);
  for (int k = 0; k < 480; k += 37) {
    const double gain = 1.0 - (double(k) / 480) * (double(k) / 480);
    EXPECT_NEAR(click[std::size_t(47520 + k)], 16384 * gain, 1.0) << k;
  }

  const ClickSamples resampled = MetronomeSounds::PrepareSound(token, path, 44100);
  ASSERT_EQ(resampled.size(), 44100u);
  EXPECT_NEAR(resampled[20000], 16384, 8);
  EXPECT_LT(std::abs(resampled.back()), 400);
}

TEST_F(ClickPreparationTest, AShortClickKeepsItsLengthAndAnUnreadableOneGivesNothing) {
  const ClickSamples same = MetronomeSounds::PrepareSound(token, WriteClickFile(L"s.wav", 44100, 300, false), 44100);
  EXPECT_EQ(same, ClickSamples(300, 16384));
  const ClickSamples stereo = MetronomeSounds::PrepareSound(token, WriteClickFile(L"t.wav", 44100, 300, true), 44100);
  EXPECT_EQ(stereo, ClickSamples(300, 16384));
  EXPECT_TRUE(MetronomeSounds::PrepareSound(token, folder.Path(L"none.wav"), 44100).empty());
}

// Load prepares the numbered files itself: a1, b2 and c4 give two clicks.
TEST_F(ClickPreparationTest, LoadPreparesTheNumberedClickFiles) {
  WriteClickFile(L"a1.wav", 48000, 72000, true);
  WriteClickFile(L"b2.wav", 48000, 100, false);
  WriteClickFile(L"c4.wav", 48000, 100, false);
  MetronomeSounds sounds;
  sounds.SetBuiltInClick({0x01, 0x00});
  sounds.Load(folder.Path(L""), 48000);
  ASSERT_EQ(sounds.Clicks().size(), 2u);
  EXPECT_EQ(sounds.Clicks()[0]->size(), 48000u);
  EXPECT_EQ(*sounds.Clicks()[1], ClickSamples(100, 16384));
  sounds.Load(L"", 44100);
  ASSERT_EQ(sounds.Clicks().size(), 1u);
  EXPECT_EQ(*sounds.Clicks()[0], ClickSamples{1});
}

}  // namespace
