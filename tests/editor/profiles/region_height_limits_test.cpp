// The height limits a properties dialog stores: the last height follows
// them and ends inside, and each change is one changed signal.
#include "editor/profiles/region_height_limits.h"

#include <gtest/gtest.h>

#include "editor/profiles/channels_region_type.h"
#include "tests/support/model_fixtures.h"

namespace {

TEST(RegionHeightLimits, TheLastHeightEndsInsideAndEachChangeSignalsOnce) {
  struct Case {
    int min, max, last;  // typed into the dialog; the descriptor's last height
    int wantMin, wantMax, wantLast, signals;
  };
  // The descriptor starts at 0 .. 9999.
  const Case cases[] = {
      {200, 100, 150, 200, 200, 200, 3},
      {120, 80, 100, 120, 120, 120, 3},
      {0, 9999, 150, 0, 9999, 150, 0},
      {50, 9999, 20, 50, 9999, 50, 1},
      {0, 300, 400, 0, 300, 300, 1},
      {-5, 12000, 10, 0, 9999, 10, 0},
  };
  for (const Case& c : cases) {
    ChannelsRegionType region;
    region.lastHeight = c.last;
    tarvik_test::SignalProbe changed(region.Changed);
    EXPECT_EQ(StoreRegionHeightLimits(region, c.min, c.max), c.signals) << c.min << " " << c.max;
    EXPECT_EQ(changed.count, c.signals) << c.min << " " << c.max;
    EXPECT_EQ(region.minHeight, c.wantMin) << c.min << " " << c.max;
    EXPECT_EQ(region.maxHeight, c.wantMax) << c.min << " " << c.max;
    EXPECT_EQ(region.lastHeight, c.wantLast) << c.min << " " << c.max;
  }
}

}  // namespace
