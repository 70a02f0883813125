// Curve players: level, pan and send ramp from value to value, MIDI
// parameters step through whole values, curved segments in steps of at
// least 256 ticks, and the default value before the first point.

#include <gtest/gtest.h>

#include "engine/players/curve_player.h"
#include "model/devices/parameter.h"
#include "tests/engine/players/player_rig.h"
#include "tests/support/curve_builders.h"

using namespace tarvik_test;

namespace {

constexpr std::int64_t kNoRamp = EventPlayer::kNever;

class CurvePlayerTest : public PlayerRig {
 protected:
  CurvePlayerTest() { arrangement->SetTickBased(token, true); }
  Parameter* Assign(std::uint8_t kind) {
    auto* parameter = MakeObject<Parameter>();
    parameter->SetKind(token, kind);
    track->SetParameter(token, parameter);
    return parameter;
  }
  void Curve(std::initializer_list<PointSpec> points) {
    Sequence* curve = MakeCurveSequence(token, *project);
    AddPoints(token, *curve, points);
    AddCurveEvent(token, *arrangement, *track, {curve, 0, 1 << 20});
  }
  void Play(std::int64_t until, std::int64_t from = 0) {
    PlayArrangement(from);
    core.RenderBlock(token, until, nullptr);
  }
};

TEST_F(CurvePlayerTest, LevelPanAndSendRampTowardsTheNextValue) {
  for (std::uint8_t kind : {parameter_kind::kLevel, parameter_kind::kPan, parameter_kind::kSend}) {
    SCOPED_TRACE(int(kind));
    core.StopAllPlayers(token);
    core.curveValues.clear();
    core.ramps.clear();
    track->SetParameter(token, nullptr);
    Assign(kind);
    if (kind == parameter_kind::kLevel) Curve({{0, 0x20000000, kLinear}, {65536, 0x60000000, kStep}});
    Play(RigTickTime(131072));
    EXPECT_EQ(core.curveValues, (std::vector<RoutedRenderCore::Sent>{{0, 0x20000000}, {RigTickTime(65536), 0x60000000}}));
    EXPECT_EQ(core.ramps, (std::vector<RoutedRenderCore::Sent>{{RigTickTime(65536), 0x60000000}, {kNoRamp, 0x60000000}}));
  }
}

TEST_F(CurvePlayerTest, MidiParametersStepThroughWholeValuesWithoutRamps) {
  Assign(parameter_kind::kControlChange)->SetRange(token, 0, 127, 0, 0);  // 128 values
  Curve({{0, 0x20000000, kLinear}, {65536, 0x60000000, kStep}});
  Play(RigTickTime(131072));
  // Half the range is 64 values; each is held 65536 / 64 ticks.
  ASSERT_EQ(core.curveValues.size(), 65u);
  for (std::size_t i = 0; i < core.curveValues.size(); ++i) {
    EXPECT_NEAR(double(core.curveValues[i].time), double(RigTickTime(std::int64_t(i) * 1024)), 1.0) << i;
    EXPECT_EQ(core.ramps[i].time, kNoRamp) << i;
  }
  EXPECT_EQ(core.curveValues.back().value, 0x60000000);
}

TEST_F(CurvePlayerTest, CurvedSegmentsGoOutInRampsOfAtLeast256Ticks) {
  Assign(parameter_kind::kLevel);
  Curve({{0, 0x10000000, kCurve, 0.8f, 20000, 0}, {65536, 0x70000000, kCurve, 0.8f, 0, 20000}, {131072, 0, kStep}});
  Play(RigTickTime(131072));
  const auto& values = core.curveValues;
  ASSERT_GT(values.size(), 10u);
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    EXPECT_GE(values[i + 1].time - values[i].time, RigTickTime(256) - 1) << i;
    // Each ramp ends where the next value starts: the level moves without jumps.
    if (values[i + 1].time < RigTickTime(65536)) {
      EXPECT_EQ(core.ramps[i].time, values[i + 1].time) << i;
      EXPECT_EQ(core.ramps[i].value, values[i + 1].value) << i;
    }
  }
  EXPECT_EQ(values.back(), (RoutedRenderCore::Sent{RigTickTime(131072), 0}));
}

TEST_F(CurvePlayerTest, TheDefaultValueGoesOutBeforeTheFirstPointAndForAnEmptyCurve) {
  Assign(parameter_kind::kPan);
  Play(RigTickTime(131072));
  EXPECT_EQ(core.curveValues, (std::vector<RoutedRenderCore::Sent>{{0, 0x40000000}}));  // centre, once
  core.StopAllPlayers(token);
  core.curveValues.clear();
  // Two points at one position pass over together: the last one's value goes out.
  Curve({{32768, 0x10000000, kStep}, {32768, 0x30000000, kStep}});
  Play(RigTickTime(131072));
  EXPECT_EQ(core.curveValues, (std::vector<RoutedRenderCore::Sent>{{0, 0x40000000}, {RigTickTime(32768), 0x30000000}}));
}

TEST_F(CurvePlayerTest, AHeldValueGoesOutInsteadOfTheCurveUntilItIsGivenBack) {
  Assign(parameter_kind::kLevel);
  Curve({{0, 0x10000000, kStep}, {65536, 0x60000000, kStep}});
  int holder = 0;
  track->valueHoldOwner = &holder;
  track->heldValue = 0.5f;
  Play(RigTickTime(32768));
  EXPECT_EQ(core.curveValues, (std::vector<RoutedRenderCore::Sent>{{0, 0x40000000}})) << "held from the start";
  // Half a second on (the engine's time follows the audio stream).
  for (int i = 0; i < kRate / 2 / kBlock; ++i) core.GetAudioEngine()->ProcessCycle(kBlock);
  // A new held value goes out at once; the curve's point at 65536 does not.
  core.curveValues.clear();
  track->heldValue = 0.25f;
  core.FollowEdits(token);
  core.RenderBlock(token, RigTickTime(98304), nullptr);
  ASSERT_EQ(core.curveValues.size(), 1u);
  EXPECT_EQ(core.curveValues[0].value, 0x20000000);
  // Given back: the curve where the player is, then its next point.
  core.curveValues.clear();
  track->valueHoldOwner = nullptr;
  core.FollowEdits(token);
  core.RenderBlock(token, RigTickTime(131072), nullptr);
  std::vector<std::int64_t> values;
  for (const auto& sent : core.curveValues) values.push_back(sent.value);
  EXPECT_EQ(values, (std::vector<std::int64_t>{0x10000000, 0x60000000}));
}

}  // namespace
