/*
 * Checks how parameter values become a room: its dimensions, the positions in it, the taps of each
 * source and the output filters. Room() takes the same path for most tests, from parameters
 * through line limits to the computed taps, while others set up SourceTaps or OutputFilter
 * directly. Expected values come from geometry, such as distance over the speed of sound, or from
 * filter theory. The state is filled in steps, and the line limits have to be set before the taps
 * are computed.
 */
#include "plugins/ambrel/dsp/room_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "plugins/ambrel/dsp/reverb_parameters.h"
#include "reverb_test_values.h"

namespace {

constexpr float kRoomRate = 44100.0f;
// Two seconds at 44100 Hz, long enough that the line does not limit the taps of ordinary rooms.
constexpr int kLine = 88200;
constexpr int kRoomBlock = 512;

std::unique_ptr<RoomState> Room(const ReverbValues& values, int sources = 2) {
  auto room = std::make_unique<RoomState>();
  // Serves as the state to compare with, so that every room here is described afresh.
  const RoomState empty;
  room->SetFromParameters(values.data(), kRoomRate, empty);
  room->sourceCount = sources;
  // Must come before ComputeRoom(), because line length and block size decide how late a tap may
  // be.
  room->taps[0].SetLine(kLine, kRoomBlock);
  room->taps[1].SetLine(kLine, kRoomBlock);
  ComputeRoom(*room);
  return room;
}

double Distance(const RoomPoint& a, const RoomPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(RoomState, DefaultProgramDescribesItsRoom) {
  const auto room = Room(ProgramValues(0));
  // The sides follow from area and aspect: 27.14 * 36.84 is about 1000, and 36.84 / 27.14 is about
  // 1.36, as the program displays them.
  EXPECT_NEAR(room->room.width, 27.14, 0.01);
  EXPECT_NEAR(room->room.length, 36.84, 0.01);
  EXPECT_NEAR(room->room.height, 16.38, 0.01);
  EXPECT_NEAR(room->reflection, 0.80f, 1e-6);
  EXPECT_NEAR(room->sources[0].z, 1.55, 1e-9);
  EXPECT_NEAR(room->microphones.z, 1.1, 1e-9);
  EXPECT_FALSE(room->dryOn);
  // The state in use is compared field by field.
  RoomState again;
  // The result tells whether anything differs from the state passed in, so equal values give false
  // and a single changed filter value gives true.
  EXPECT_FALSE(again.SetFromParameters(ProgramValues(0).data(), kRoomRate, *room));
  EXPECT_TRUE(again.SetFromParameters(ProgramValues(0, {{kReverbHighCut, 0.5f}}).data(), kRoomRate, *room));
}

TEST(RoomState, TapCountsAtTheEdges) {
  struct Case {
    const char* what;
    ReverbValues values;
    int taps;
  };
  // With the dry part on, the direct sound is no longer a tap. This takes one from each count: 1
  // becomes 0, and 7, the direct sound and six images, becomes 6.
  const Case cases[] = {
      {"no wall reflection", ProgramValues(0, {{kReverbWallReflection, 0.0f}}), 1},
      {"no wall reflection, dry on", ProgramValues(0, {{kReverbWallReflection, 0.0f}, {kReverbDryLevel, 0.5f}}), 0},
      // At threshold 0 dB only the direct sound and the six order-1 images
      // are strong enough, and those are always kept.
      {"threshold 0 dB", ProgramValues(0, {{kReverbThreshold, 1.0f}}), 7},
      {"threshold 0 dB, dry on", ProgramValues(0, {{kReverbThreshold, 1.0f}, {kReverbDryLevel, 0.5f}}), 6},
      {"reflections off", ProgramValues(0, {{kReverbReflectionsLevel, 0.0f}}), 0},
  };
  for (const Case& c : cases) {
    const auto room = Room(c.values);
    EXPECT_EQ(room->taps[0].TapCount(), c.taps) << c.what;
    EXPECT_EQ(room->taps[1].TapCount(), c.taps) << c.what;
  }
  const auto off = Room(ProgramValues(0, {{kReverbReflectionsLevel, 0.0f}}));
  EXPECT_EQ(off->directDelay, 0);
  EXPECT_EQ(off->reflectionEnd, 0);
  EXPECT_NE(off->lowCutLeft.b0, 0.0);  // the filters are designed all the same
}

TEST(RoomState, EveryImageWithinTheLineIsATapWhenNoneIsWeak) {
  TapSettings settings;
  settings.room = {5.0, 7.0, 3.0};
  settings.microphones = {2.5, 3.0, 1.1};
  settings.micAngle = 0.5f;
  settings.reflection = 0.95f;
  settings.floorReflection = 0.76f;
  settings.meanSourceDistance = 2.0;
  settings.tapGain = 0.5f;
  // A threshold of zero lets every image pass, so only the tap limit and the line length can end
  // the list.
  settings.tapThreshold = 0.0f;
  settings.sampleRate = kRoomRate;
  SourceTaps taps;
  taps.SetLine(kLine, kRoomBlock);
  taps.Compute(settings, {1.0, 5.0, 1.55});
  EXPECT_EQ(taps.TapCount(), kMaxTaps);
  EXPECT_EQ(taps.ReflectionEnd(), 0);  // nothing dropped: the tail starts at once

  // A short line cuts the far images at its length minus the block size.
  taps.SetLine(2000, kRoomBlock);
  taps.Compute(settings, {1.0, 5.0, 1.55});
  EXPECT_GT(taps.TapCount(), 7);
  EXPECT_LT(taps.TapCount(), kMaxTaps);
  for (int t = 0; t < taps.TapCount(); ++t) EXPECT_LT(taps.TapDelay(t), 2000 - kRoomBlock);
}

TEST(RoomState, DirectSoundArrivesAtTheGeometricDelayWithItsDirectivity) {
  const auto room = Room(ProgramValues(0));
  const SourceTaps& taps = room->taps[0];
  const int expected = static_cast<int>(Distance(room->sources[0], room->microphones) / 343.0 * kRoomRate);
  EXPECT_EQ(taps.DirectDelay(), expected);
  int earliest = taps.TapDelay(0);
  // Searches all taps, so the test does not depend on their being sorted by delay.
  for (int t = 0; t < taps.TapCount(); ++t) earliest = std::min(earliest, taps.TapDelay(t));
  EXPECT_EQ(earliest, expected);
  // The direct sound is all specular.
  for (int t = 0; t < taps.TapCount(); ++t) {
    if (taps.TapDelay(t) != expected) continue;
    EXPECT_GT(taps.SpecularLeft(t), 0.0f);
    EXPECT_EQ(taps.DiffuseLeft(t), 0.0f);
  }
  EXPECT_GT(room->reflectionEnd, expected);  // the threshold drops far images
}

TEST(RoomState, NearSourceCountsAsAQuarterOfTheMeanDistance) {
  // Source 1 on the microphones' spot, source 2 far away.
  const auto room = Room(ProgramValues(0, {{kReverbSource1X, 0.5f}, {kReverbSource1Y, 0.52832615f},
                                           {kReverbWallReflection, 0.0f}}));
  const SourceTaps& taps = room->taps[0];
  ASSERT_EQ(taps.TapCount(), 1);
  // The gain of the reflections is shared between the two sources.
  const float tapGain = room->reflectionsGain / 2.0f;
  const float strongest = std::max(taps.DiffuseLeft(0) + taps.SpecularLeft(0), taps.DiffuseRight(0) + taps.SpecularRight(0));
  // A distance below a quarter of the mean counts as that quarter, so the level can reach at most
  // 4 times the tap gain. The factor 1.0001 allows for float rounding, and the lower bound below
  // makes sure the tap has not vanished.
  EXPECT_LE(strongest, 4.0f * tapGain * 1.0001f);
  EXPECT_GT(strongest, 0.1f * 4.0f * tapGain);
}

TEST(RoomState, NarrowRoomPutsEveryoneOnTheMiddleLine) {
  const auto room = Room(ProgramValues(0, {{kReverbRoomSize, 0.0f}, {kReverbRoomAspect, 1.0f}}));
  // The smallest area of 1 at an aspect of 1:20 gives a width of sqrt(1 / 20) = 0.2236.
  EXPECT_NEAR(room->room.width, 0.2236, 1e-3);
  EXPECT_DOUBLE_EQ(room->sources[0].x, room->room.width / 2);
  EXPECT_DOUBLE_EQ(room->sources[1].x, room->room.width / 2);
  EXPECT_DOUBLE_EQ(room->microphones.x, room->room.width / 2);
}

TEST(RoomState, OutputFiltersAreThreeDecibelsDownAtTheirCorners) {
  struct Case {
    bool highPass;
    double corner;
  };
  const double rate = 44100.0;
  for (const Case c : {Case{true, 20.0}, Case{true, 200.0}, Case{true, 2000.0}, Case{false, 2000.0},
                       Case{false, 8000.0}, Case{false, 20000.0}}) {
    OutputFilter filter;
    if (c.highPass) filter.DesignHighPass(c.corner, rate); else filter.DesignLowPass(c.corner, rate);
    // Steady-state amplitude of a sine at the corner.
    const int settle = static_cast<int>(rate), measure = static_cast<int>(rate);
    double peak = 0.0;
    for (int i = 0; i < settle + measure; ++i) {
      const double y = filter.Process(std::sin(2.0 * 3.14159265358979323846 * c.corner * i / rate));
      if (i >= settle) peak = std::max(peak, std::abs(y));
    }
    // At its corner the filter passes 1 / sqrt(2) of the amplitude, and 20 * log10(0.7071) = -3.01
    // dB.
    EXPECT_NEAR(20.0 * std::log10(peak), -3.01, 0.05) << (c.highPass ? "high pass " : "low pass ") << c.corner;
  }
}

TEST(RoomState, OutputFilterSettlesToExactZero) {
  OutputFilter filter;
  filter.DesignHighPass(20.0, 44100.0);
  filter.Process(1.0);
  int samples = 0;
  // The limit, over 22 s of samples at this rate, turns a filter that never settles into a failed
  // check instead of an endless loop.
  while (filter.Active() && samples < 1000000) {
    filter.Process(0.0);
    ++samples;
  }
  EXPECT_FALSE(filter.Active());
  EXPECT_EQ(filter.Process(0.0), 0.0);
}

}  // namespace
