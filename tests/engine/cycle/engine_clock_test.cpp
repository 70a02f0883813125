// Engine time from the published stream position and a fake millisecond
// clock, and the 64-bit millisecond clock across the 32-bit wrap.

#include <gtest/gtest.h>

#include "core/platform/clock.h"
#include "engine/clock/engine_clock.h"

namespace {

std::int64_t gFakeMs = 0;
std::int64_t FakeMilliseconds() noexcept { return gFakeMs; }

TEST(EngineClock, WithoutAudioTheSystemClockInMicroseconds) {
  gFakeMs = 5'000'000'123;  // past the 32-bit wrap: no jump back
  EngineClock clock(&FakeMilliseconds);
  EXPECT_EQ(clock.Now(), 5'000'000'123'000);
  gFakeMs += 20;
  EXPECT_EQ(clock.Now(), 5'000'000'143'000);
  EXPECT_EQ(clock.NowAndFrames().frames, 0);
  EXPECT_EQ(clock.InputStampToEngineTime(777), 777);
}

TEST(EngineClock, FollowsThePublishedPositionAndExtrapolates) {
  gFakeMs = 4'295'000'000;  // beyond 2^32 ms
  PositionSlots slots;
  ASSERT_TRUE(slots.Publish({48000, gFakeMs * 1'000'000}));
  EngineClock clock(&FakeMilliseconds);
  clock.Attach(&slots, 48000);
  EXPECT_EQ(clock.Now(), 1'000'000);
  gFakeMs += 7;
  const EngineClock::TimeAndFrames t = clock.NowAndFrames();
  EXPECT_EQ(t.microseconds, 1'007'000);
  EXPECT_EQ(t.frames, 48000 + 336);
  // A MIDI stamp 2 ms after the buffer's stamp.
  EXPECT_EQ(clock.InputStampToEngineTime((gFakeMs - 5) * 1000), 1'002'000);
  clock.Detach();
  EXPECT_EQ(clock.Now(), gFakeMs * 1000);
}

TEST(MillisecondTime64, CarriesTheThirtyTwoBitClockAcrossItsWrap) {
  struct Step {
    std::uint32_t now;
    std::int64_t expected;
  };
  const Step steps[] = {
      {0xFFFFFF00u, 0xFFFFFF00},
      {0x00000010u, 0x100000010},          // wrapped
      {0xFFFFFFF0u, 0xFFFFFFF0},           // a late caller from before the wrap
      {0x00000020u, 0x100000020},
      {0x7FFFFF00u, 0x17FFFFF00},
      {0xF0000000u, 0x1F0000000},
      {0x00000005u, 0x200000005},          // the second wrap
  };
  std::int64_t last = 0;
  for (const Step& s : steps) EXPECT_EQ(ExtendMillisecondTime(s.now, last), s.expected) << std::hex << s.now;
  EXPECT_EQ(last, 0x200000005);
  const std::int64_t a = MillisecondTime64();
  EXPECT_GE(MillisecondTime64(), a);
}

}  // namespace
