// Sound players rendered offline: the sound times its fade envelope from
// the event's exact frame, int8 sounds in int16 rings, the event's gain and
// pan, and the feeding that keeps the ring ahead of the present.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/players/sound_player.h"
#include "tests/engine/playback/test_clock.h"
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

// Short fades, linear and curved, in and out, falling inside one block,
// across a block edge, from a block's start and up to a block's end: the
// linear ones follow the reference fade, and a curved one sounds the same
// wherever it falls (against its twin across a block edge).
TEST_F(SoundPlayerTest, AShortFadeSoundsTheSameWhereverItFallsAgainstTheBlocks) {
  constexpr std::int64_t kLength = 600, kFade = 100;
  struct Case {
    const char* name;
    std::int64_t fadeStart;  // in its block
    bool in, curved;
  };
  std::vector<Case> cases;
  for (const bool curved : {false, true}) {
    for (const bool in : {true, false}) {
      cases.push_back({"inside one block", 20, in, curved});
      cases.push_back({"across a block edge", kBlock - 50, in, curved});
      cases.push_back({"from a block's start", 0, in, curved});
      cases.push_back({"up to a block's end", kBlock - kFade, in, curved});
    }
  }
  const std::vector<std::int16_t> samples = Ramp(kLength, 200);
  Sound* sound = NewSound({samples});
  // Each event in a stretch of blocks of its own, after a silent start.
  const auto eventStart = [&](std::size_t i) {
    const std::int64_t fadeAt = std::int64_t(4 + 6 * i) * kBlock + cases[i].fadeStart;
    return cases[i].in ? fadeAt : fadeAt - (kLength - kFade);
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SoundEvent* event = PlaceSound(eventStart(i), sound, 0, kLength);
    (cases[i].in ? event->fadeIn : event->fadeOut) = kFade;
    if (cases[i].curved) {
      event->fadeInCurve[0] = 30;
      event->fadeInCurve[1] = 70;
      event->fadeOutCurve[0] = 60;
      event->fadeOutCurve[1] = 20;
    }
  }
  PlayArrangement();
  const std::vector<float> out = Render(eventStart(cases.size() - 1) + kLength + kBlock);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.curved ? "curved" : "linear") + (c.in ? " fade in " : " fade out ") + c.name);
    // The twin across a block edge: the second case of its group of four.
    const std::size_t twin = i / 4 * 4 + 1;
    for (std::int64_t k = 0; k < kLength; ++k) {
      const float heard = out[std::size_t(eventStart(i) + k)];
      if (c.curved) {
        ASSERT_NEAR(heard, out[std::size_t(eventStart(twin) + k)], 1e-6) << "frame " << k;
      } else {
        const double gain = ReferenceFadeGain(k, kLength, c.in ? kFade : 0, c.in ? 0 : kFade);
        ASSERT_NEAR(heard, samples[std::size_t(k)] / 32768.0 * gain, 2e-6) << "frame " << k;
      }
    }
    if (c.curved && c.in) EXPECT_LT(std::abs(out[std::size_t(eventStart(i))]), 1e-3);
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

TEST_F(SoundPlayerTest, AMutedSoundPlayerStaysOutOfItsRouteUntilUnmuted) {
  Sound* sound = NewSound({Ramp(4000, 100)});
  SoundEvent* event = PlaceSound(100, sound, 0, 4000);
  event->flags |= event_flags::kMuted;
  PlayArrangement();
  const std::vector<float> muted = Render(2000);
  SoundPlayer* player = FirstSoundPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->muted);
  EXPECT_EQ(core.route.attaches, 0);
  EXPECT_EQ(muted[500], 0.0f);
  event->flags &= std::uint8_t(~event_flags::kMuted);
  core.RefreshPlayerMute(token, player);
  EXPECT_EQ(core.route.attaches, 1);
  const std::vector<float> heard = Render(1000);
  // Still in time: frame n of the output is frame n - 100 of the sound.
  const std::size_t n = muted.size() + 10;
  EXPECT_FLOAT_EQ(heard[10], Ramp(4000, 100)[n - 100] / 32768.0f);
}

TEST(SoundPlayerWithoutAudio, KeepsTimeWithoutARingAndEndsAtItsEvent) {
  // No audio engine: the engine's rate is 0 and nothing divides by it.
  PlayerRigCache samples;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Owned<Project> project{new Project};
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetTickBased(token, false);
  auto* track = new Track(token);
  arrangement->AddTrack(token, track, nullptr);
  auto* sound = new Sound(token);
  sound->SetFormat(token, channel_layout::kMono, 16, 1000);
  sound->AttachChild(token, *arrangement, nullptr);
  auto* event = CreateEventOf<SoundEvent>();
  event->InitFromSampleLength(441, 882, sound, track);
  event->fadeIn = 100;
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  gClockMs = 1000;
  RoutedRenderCore core(&TestClock);
  ASSERT_EQ(core.EngineRate(), 0);
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  player->StartTopLevel(token, arrangement, nullptr, 0, core.Now());
  core.RenderBlock(token, core.Now() + 15000, nullptr);
  SoundPlayer* sounding = nullptr;
  for (EventPlayer* p = core.ActivePlayers().First(); p != nullptr; p = core.ActivePlayers().Next(p))
    if (p->kind == EventPlayer::kSoundPlayer) sounding = static_cast<SoundPlayer*>(p);
  ASSERT_NE(sounding, nullptr);
  EXPECT_EQ(sounding->RingNode(), nullptr);
  EXPECT_EQ(sounding->originSample, 0);
  EXPECT_EQ(sounding->eventStartTime, 1000000 + 10000);
  // It still steps its envelope and ends with its event, 20 ms later.
  core.RenderBlock(token, core.Now() + 40000, nullptr);
  EXPECT_EQ(sounding->state.load(), PlayerState::Stopped);
  EXPECT_EQ(sounding->stopTime, 1000000 + 30000);
  core.StopAllPlayers(token);
}

}  // namespace
