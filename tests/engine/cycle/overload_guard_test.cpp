// The CPU-load figure and CPU overloads, fed with chosen cycle times.

#include <gtest/gtest.h>

#include "engine/cycle/overload_guard.h"

namespace {

// 48000 Hz, 64-frame cycles of 1333 µs: a figure every two cycles (more
// than 96 frames), the budget 95 % of the time.
constexpr std::int32_t kRate = 48000;
constexpr std::int32_t kFrames = 64;
constexpr double kCycle = 64.0 * 1e6 / kRate;

TEST(OverloadGuard, TwoConsecutiveOverloadsRaiseTheLevelOnlyWithBypass) {
  for (const bool bypass : {false, true}) {
    OverloadGuard guard;
    guard.Configure(kRate, kFrames);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(guard.AddCycleTime(kCycle, kFrames, bypass, 5)) << "no figure yet";
    EXPECT_FLOAT_EQ(guard.CpuLoad(), 1.0f);
    EXPECT_EQ(guard.LastOverloadMs(), 5);
    EXPECT_EQ(guard.Level(), 0) << "one overload alone";
    guard.AddCycleTime(kCycle, kFrames, bypass, 6);
    EXPECT_EQ(guard.AddCycleTime(kCycle, kFrames, bypass, 6), bypass);
    EXPECT_EQ(guard.Level(), bypass ? 1 : 0);
  }
}

TEST(OverloadGuard, ALongGapIsIgnoredOnceAndAFallingLoadEasesDown) {
  OverloadGuard guard;
  guard.Configure(kRate, kFrames);
  const double budget = 2 * kCycle * 0.95;
  guard.AddCycleTime(600000.0, kFrames, true, 1);  // ignored
  guard.AddCycleTime(-5.0, kFrames, true, 1);      // adds nothing
  guard.AddCycleTime(budget * 0.125, kFrames, true, 1);
  guard.AddCycleTime(budget * 0.125, kFrames, true, 1);
  EXPECT_NEAR(guard.CpuLoad(), 0.25, 1e-6);
  guard.AddCycleTime(600000.0, kFrames, true, 1);  // ignored once more
  guard.AddCycleTime(600000.0, kFrames, true, 1);  // a second long one in a row counts
  guard.AddCycleTime(0.0, kFrames, true, 1);
  EXPECT_FLOAT_EQ(guard.CpuLoad(), 1.0f);
  EXPECT_EQ(guard.Level(), 0);
  guard.AddCycleTime(budget * 0.25, kFrames, true, 1);
  guard.AddCycleTime(budget * 0.25, kFrames, true, 1);
  // From 1.0 towards 0.5 by 128 frames out of one second.
  EXPECT_NEAR(guard.CpuLoad(), 1.0 - 0.5 * 128.0 / kRate, 1e-6);
  OverloadGuard rising;
  rising.Configure(kRate, kFrames);
  rising.AddCycleTime(budget * 0.3, kFrames, true, 1);
  rising.AddCycleTime(budget * 0.3, kFrames, true, 1);
  EXPECT_NEAR(rising.CpuLoad(), 0.6, 1e-6) << "a rising load is taken at once";
}

TEST(OverloadGuard, LevelsStayWithinFourAndDecayOneStepPerCyclesPerStep) {
  OverloadGuard guard;
  guard.Configure(44100, 256);
  ASSERT_EQ(guard.CyclesPerStep(), 22);
  for (int i = 0; i < 6; ++i) guard.OnReentry(9);
  EXPECT_EQ(guard.Level(), 4);
  int cycles = 0;
  while (guard.Level() > 0) {
    guard.StepRecovery();
    ++cycles;
  }
  EXPECT_EQ(cycles, 4 * 22);
  guard.StepRecovery();
  EXPECT_EQ(guard.Level(), 0);
}

}  // namespace
