// The hit area of an event flag: its label strip and its slanted feet.
#include "regions/tracks/event_flag_zone.h"

#include <gtest/gtest.h>

namespace {

// A flag of 40 × 21 at (100, 10) with a 30-pixel label.
struct Flag : EventFlagZone {
  Flag(int left, int right) {
    rect = {100, 10, 40, 21};
    labelWidth = 30;
    leftSlope = left;
    rightSlope = right;
  }
};

TEST(EventFlagZone, TheLabelStripAndTheFeetAreHitBetweenTheFeetIsNot) {
  const Flag flag(4, 4);
  // A left slope of 4 on 21 rows: 14 wide at the top row, 4 at the bottom.
  EXPECT_TRUE(flag.HitLeftEdge({113, 10}));
  EXPECT_FALSE(flag.HitLeftEdge({114, 10}));
  EXPECT_TRUE(flag.HitLeftEdge({103, 30}));
  EXPECT_FALSE(flag.HitLeftEdge({104, 30}));
  EXPECT_FALSE(flag.HitLeftEdge({100, 31}));
  // Mirrored on the right.
  EXPECT_TRUE(flag.HitRightEdge({136, 30}));
  EXPECT_FALSE(flag.HitRightEdge({135, 30}));
  EXPECT_TRUE(flag.HitRightEdge({126, 10}));
  // Row 6 is the label's last; in row 7 the middle reaches what lies below.
  EXPECT_TRUE(flag.HitTest({120, 16}));
  EXPECT_FALSE(flag.HitTest({120, 17}));
  EXPECT_TRUE(flag.HitTest({101, 17}));
  EXPECT_FALSE(flag.HitTest({140, 12}));
}

TEST(EventFlagZone, WithoutSlopesOnlyTheLabelStripIsHit) {
  const Flag flag(0, 0);
  EXPECT_TRUE(flag.HitTest({100, 10}));
  EXPECT_TRUE(flag.HitTest({139, 16}));
  EXPECT_FALSE(flag.HitTest({100, 17}));
  EXPECT_FALSE(flag.HitTest({139, 30}));
  EXPECT_FALSE(flag.HitLeftEdge({100, 20}));
  EXPECT_FALSE(flag.HitRightEdge({139, 20}));
}

}  // namespace
