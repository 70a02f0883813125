// Levels, pans and sends a parameter sends to a track's route: the node
// they reach, the pan stored the other way round, and ramps towards a
// later value (or the later value at once when it is not later).

#include <gtest/gtest.h>

#include "engine/players/engine_time.h"
#include "engine/players/timed_player.h"
#include "model/events/event.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/parameter.h"
#include "tests/engine/playback/routing_test_rig.h"
#include "tests/support/event_edits.h"
#include "tests/support/fake_event_player.h"

namespace tarvik_test {
namespace {

// Each test sends a parameter value to the one audio track, renders a block and then reads the
// ramp buffers of that track's fader node.
class FloatParameterOutputTest : public RoutingTest {
 protected:
  FloatParameterOutputTest() {
    AddMasterGroup();
    track = AddAudioTrack(1, InterfaceOutput());
    // Rebuild comes after the group and track are added, so that the route the tests look up
    // includes them.
    Rebuild();
    Feed(track, -1, 1.0f);
  }
  Parameter* Of(std::uint8_t kind) {
    auto* p = MakeObject<Parameter>();
    p->SetKind(token, kind);
    return p;
  }
  // Sends at the start of the next block and renders it.
  void SendAndRender(std::uint8_t kind, double value, EventPlayer* player, const std::int64_t* rampTime,
                     double rampValue) {
    // The send time is core.Now(), so a ramp time taken from InFrames just before the call lies
    // exactly that many frames after the send. A null rampTime means no later value, and rampValue
    // then plays no part.
    core.SendFloatParameter(token, core.Now(), player, track, AsDeviceMap(track->GetDeviceMap()), nullptr, Of(kind),
                            value, rampTime, rampValue);
    Render(1);
  }
  std::int64_t InFrames(std::int64_t frames) const {
    return core.Now() + engine_time::FramesToMicroseconds(frames, kRate);
  }

  Track* track = nullptr;
  // Passing its address allows a ramp, passing null rules one out. The core belongs to the base
  // class and so outlives this player.
  FakeEventPlayer player{EventPlayer::kCurvePlayer, &core};
};

TEST_F(FloatParameterOutputTest, LevelAndPanReachTheFaderNode) {
  // Both references are kept across several renders, so nothing in this test may rebuild the
  // routes in between.
  const RampBuffer& volume = RouteOf(track)->FaderNode()->VolumeRamp();
  const RampBuffer& pan = RouteOf(track)->FaderNode()->PanRamp();
  SendAndRender(parameter_kind::kLevel, 0.5, nullptr, nullptr, 0.0);
  EXPECT_FALSE(volume.active);
  EXPECT_FLOAT_EQ(volume.value, 0.125f) << "the cubic level law";

  // Had the ramp been taken, the value would move towards 0.9 cubed, 0.729, instead of staying at
  // 0.125.
  const std::int64_t ramp = InFrames(kBlock);
  SendAndRender(parameter_kind::kLevel, 0.5, nullptr, &ramp, 0.9);
  EXPECT_FLOAT_EQ(volume.value, 0.125f) << "without a player no ramp";

  // One microsecond before the send leaves no time to ramp, so the target counts and not the 0.5:
  // 0.6 cubed is 0.216.
  const std::int64_t earlier = core.Now() - 1;
  SendAndRender(parameter_kind::kLevel, 0.5, &player, &earlier, 0.6);
  EXPECT_FLOAT_EQ(volume.value, 0.216f) << "a target not later than the send is set at once";
  EXPECT_EQ(player.lastFaderKind, parameter_kind::kLevel);

  SendAndRender(parameter_kind::kPan, 0.25, nullptr, nullptr, 0.0);
  EXPECT_FALSE(pan.active);
  EXPECT_FLOAT_EQ(pan.value, 0.25f);
}

TEST_F(FloatParameterOutputTest, ALevelRampsFrameByFrameTowardsItsTarget) {
  const RampBuffer& volume = RouteOf(track)->FaderNode()->VolumeRamp();
  const std::int64_t ramp = InFrames(kBlock);
  SendAndRender(parameter_kind::kLevel, 0.2, &player, &ramp, 0.6);
  ASSERT_TRUE(volume.active);
  for (std::int32_t k : {0, 64, 128, 255}) {
    // The level is interpolated first and cubed afterwards: frame 0 holds 0.2 cubed, 0.008. A
    // straight line between the cubed ends would differ in between.
    const double v = 0.2 + 0.4 * k / kBlock;
    EXPECT_NEAR(volume.Frames()[k], v * v * v, 1e-6) << k;
  }
}

TEST_F(FloatParameterOutputTest, AnArrangementStartedMidwaySendsAChasedLevelToTheFader) {
  const RampBuffer& volume = RouteOf(track)->FaderNode()->VolumeRamp();
  // The fader has to stand at 1 beforehand, or the final 0 would prove nothing.
  Render(1);
  ASSERT_FLOAT_EQ(volume.value, 1.0f);
  auto* level = CreateEventOf<ParamEvent>();
  level->Set(0, 5, Of(parameter_kind::kLevel), track);
  EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(level, nullptr); });
  auto* arrangementPlayer = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  // Starting at 100, past the event at 0, means the level can reach the fader only by being
  // chased.
  arrangementPlayer->StartTopLevel(token, arrangement, nullptr, 100, core.Now());
  core.RenderBlock(token, core.Now(), nullptr);
  Render(1);
  EXPECT_FLOAT_EQ(volume.value, 0.0f) << "a level has a single value: its chased fraction is 0";
  core.StopAllPlayers(token);
}

}  // namespace
}  // namespace tarvik_test
