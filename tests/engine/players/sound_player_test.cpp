// Sound players rendered offline: the sound times its fade envelope from
// the event's exact frame, int8 sounds in int16 rings, the event's gain and
// pan, and the feeding that keeps the ring ahead of the present.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/players/sound_player.h"
#include "tests/engine/players/player_rig.h"

using namespace tarvik_test;

namespace {

class SoundPlayerTest : public PlayerRig {};

TEST_F(SoundPlayerTest, TheOutputIsTheSoundTimesItsFourPointFadeEnvelope) {
  constexpr std::int64_t kAt = 12345, kOffset = 1000, kLength = 30000, kIn = 5000, kOut = 8000;
  const std::vector<std::int16_t> samples = Ramp(kOffset + kLength + 3000, 200);
  Sound* sound = NewSound({samples});
  SoundEvent* event = PlaceSound(kAt, sound, kOffset, kLength);
  event->fadeIn = kIn;
  event->fadeOut = kOut;
  PlayArrangement();
  const std::vector<float> out = Render(kAt + kLength + 2000);

  // The reference: linear fade in, unity, linear fade out, then nothing.
  for (std::int64_t n = 0; n < std::int64_t(out.size()); ++n) {
    double expected = 0.0;
    const std::int64_t k = n - kAt;
    if (k >= 0 && k < kLength) {
      double gain = 1.0;
      if (k < kIn) gain = double(k) / kIn;
      else if (k >= kLength - kOut) gain = 1.0 - double(k - (kLength - kOut)) / kOut;
      expected = samples[std::size_t(kOffset + k)] / 32768.0 * gain;
    }
    ASSERT_NEAR(out[std::size_t(n)], expected, 2e-6) << "frame " << n;
  }
}

TEST_F(SoundPlayerTest, AnEventStartsAtItsExactFrame) {
  // Frame positions pass through microseconds on their way to the ring;
  // 12,345 at 44.1 kHz is 279,931.97 of them and must come back as 12,345.
  struct Case {
    std::int64_t at, offset;
  } cases[] = {{12345, 0}, {30000, 1000}, {1, 3}, {44099, 777}, {88201, 12345}};
  const std::vector<std::int16_t> samples = Ramp(20000, 100);
  Sound* sound = NewSound({samples});
  for (const Case& c : cases) PlaceSound(c.at, sound, c.offset, 64);
  PlayArrangement();
  const std::vector<float> out = Render(88201 + 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    EXPECT_EQ(out[std::size_t(c.at - 1)], 0.0f);
    EXPECT_FLOAT_EQ(out[std::size_t(c.at)], samples[std::size_t(c.offset)] / 32768.0f);
    EXPECT_FLOAT_EQ(out[std::size_t(c.at + 63)], samples[std::size_t(c.offset + 63)] / 32768.0f);
    EXPECT_EQ(out[std::size_t(c.at + 64)], 0.0f);
  }
}

TEST_F(SoundPlayerTest, AnInt8SoundIsCarriedInAnInt16Ring) {
  std::vector<std::int16_t> samples(4000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t((std::int32_t(i % 200) - 100) * 256);
  Sound* sound = NewSound({samples}, 8);
  ASSERT_EQ(sound->GetSampleFormat(), kInt8);
  PlaceSound(300, sound, 0, 4000);
  PlayArrangement();
  const std::vector<float> out = Render(4400);
  SoundPlayer* player = FirstSoundPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->RingNode(), nullptr);
  EXPECT_EQ(player->RingNode()->Format(), kInt16);
  for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_FLOAT_EQ(out[300 + i], samples[i] / 32768.0f) << i;
}

TEST_F(SoundPlayerTest, TheEventsGainAndPanBecomeTheRingsBaseVolumeAndPan) {
  struct Case {
    std::int16_t gain;
    std::int8_t pan;
    bool bounce;
    float volume, centre;
  } cases[] = {
      {-600, 50, false, 0.50118723f, 0.75f},
      {0, -100, false, 1.0f, 0.0f},
      {-600, 50, true, 1.0f, 0.5f},  // a track in bounce mode plays at unity, centred
  };
  Sound* sound = NewSound({Ramp(1000)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    track->bounceEnabled = c.bounce;
    SoundEvent* event = PlaceSound(0, sound, 0, 1000);
    event->gain = c.gain;
    event->pan = c.pan;
    TimedPlayer* arrangementPlayer = PlayArrangement();
    core.RenderBlock(token, core.Now() + 1000, nullptr);
    SoundPlayer* player = FirstSoundPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->gain.load(), c.volume);
    EXPECT_FLOAT_EQ(player->pan.load(), c.centre);
    arrangementPlayer->StopNow(token);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Remove(event);
    scope.Commit();
    Event::Delete(event, true);
  }
}

}  // namespace
