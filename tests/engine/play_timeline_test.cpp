/*
 * Checks how a play timeline uses up its segments, each of which is a start time and the position
 * that plays from there. Append adds a segment and turns playing on, Sample finds the segment for
 * a time, and Truncate ends playback at a stop time and reports the position reached. Sampling is
 * not a pure read: it drops the segments that have ended and can turn playing off, so the order of
 * the samples matters.
 */
#include "engine/play_timeline.h"

#include <gtest/gtest.h>

namespace {

// One position unit is 10 µs.
class TenMicrosecondOwner : public PlayTimelineOwner {
 public:
  std::int64_t FromMicroseconds(LockToken&, std::int64_t us) const override { return us / 10; }
  std::int64_t ToMicroseconds(LockToken&, std::int64_t position) const override { return position * 10; }
};

struct TimelineRig {
  TenMicrosecondOwner owner;
  // The timeline holds a pointer to the owner, so the owner is declared first and outlives it.
  PlayTimeline timeline{nullptr, &owner};
};

TEST(PlayTimeline, KeepsAtMostSixtyFiveSegmentsDroppingTheOldest) {
  TimelineRig rig;
  for (int i = 0; i < 100; ++i) rig.timeline.Append(1000 * i, 7 * i);
  EXPECT_EQ(rig.timeline.SegmentCount(), PlayTimeline::kMaxSegments);
  // Before the first kept segment's start: elapsed 0 and its position.
  const PlayTimeline::Sampled s = rig.timeline.Sample(0);
  EXPECT_TRUE(s.found);
  EXPECT_EQ(s.elapsed, 0);
  // Of the 100 segments the last 65 remain, so the oldest is number 35, with position 7 * 35 =
  // 245.
  EXPECT_EQ(s.startPosition, 7 * 35);
}

TEST(PlayTimeline, SamplingDropsEndedSegmentsAndClearsPlayingWhenNoneIsLeft) {
  TimelineRig rig;
  EXPECT_FALSE(rig.timeline.IsPlaying());
  rig.timeline.Append(5000, 40);
  EXPECT_TRUE(rig.timeline.IsPlaying());
  PlayTimeline::Sampled s = rig.timeline.Sample(8000);
  EXPECT_TRUE(s.found);
  EXPECT_EQ(s.elapsed, 3000);
  EXPECT_EQ(s.startPosition, 40);

  // A stop in the future keeps the segment, ending at the stop.
  ProjectLockGuard guard(ProjectLockGuard::Mode::Shared);
  // The stop at 20000 is still ahead of the current time 9000, so the segment is shortened and not
  // removed.
  const PlayTimeline::Stopped stopped = rig.timeline.Truncate(guard, 20000, 9000);
  EXPECT_FALSE(stopped.ended);
  EXPECT_TRUE(rig.timeline.IsPlaying());
  // The end is exclusive: the segment still plays at 19999 and is gone at 20000.
  EXPECT_TRUE(rig.timeline.Sample(19999).found);
  s = rig.timeline.Sample(20000);
  EXPECT_FALSE(s.found);
  EXPECT_FALSE(rig.timeline.IsPlaying());
  EXPECT_EQ(rig.timeline.SegmentCount(), 0);
}

TEST(PlayTimeline, TruncationAtOrAfterTheStopEmptiesTheQueueAndReportsTheReachedPosition) {
  struct Case {
    std::int64_t start;
    std::int64_t position;
    std::int64_t stop;
    bool reached;
    std::int64_t expected;
  };
  // The position reached is the start position plus the converted play time. From 1000 to 31000 is
  // 30000 µs, or 3000 units, which gives 3050 from 50.
  const Case cases[] = {
      {1000, 50, 1500, true, 50},          // under 1 ms played: the start position
      {1000, 50, 31000, true, 50 + 3000},  // 30 ms = 3000 units on from 50
      {1000, 0, 21000, true, 2000},        // from 0 without converting it
      {5000, 50, 4000, false, 0},          // stopped before it started
  };
  for (const Case& c : cases) {
    TimelineRig rig;
    rig.timeline.Append(c.start, c.position);
    ProjectLockGuard guard(ProjectLockGuard::Mode::Shared);
    // The current time lies 10 µs past the stop, so every case ends at once instead of waiting for
    // a later sample.
    const PlayTimeline::Stopped stopped = rig.timeline.Truncate(guard, c.stop, c.stop + 10);
    EXPECT_TRUE(stopped.ended);
    EXPECT_EQ(stopped.reached, c.reached) << c.stop;
    EXPECT_EQ(stopped.position, c.expected) << c.stop;
    EXPECT_FALSE(rig.timeline.IsPlaying());
    EXPECT_EQ(rig.timeline.SegmentCount(), 0);
  }
}

}  // namespace
