// How the Format Region Properties store an answer: the one height becomes
// the minimum and the maximum (the last height between them), then what
// the lane shows; each change is told.
#include "regions/format/format_region_choice.h"

#include <gtest/gtest.h>

#include "editor/profiles/format_region_type.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::SignalProbe;

TEST(FormatRegionChoiceTest, TheHeightFixesBothLimitsAndEachChangeIsTold) {
  struct Case {
    const char* what;
    FormatRegionChoice choice;
    int height, lastHeight;
    FormatShow show;
    int signals;
  };
  // Every case starts from 0..0, last 0, Marker.
  const Case cases[] = {
      {"nothing changed", {0, 0}, 0, 0, FormatShow::kMarker, 0},
      {"a fixed height", {30, 0}, 30, 30, FormatShow::kMarker, 2},
      {"tempo events", {0, 1}, 0, 0, FormatShow::kTempo, 1},
      {"no kind selected", {0, -1}, 0, 0, FormatShow::kMarker, 0},
      {"beyond the largest height", {20000, 1}, kFormatHeightMax, kFormatHeightMax, FormatShow::kTempo, 3},
  };
  for (const Case& c : cases) {
    FormatRegionType region;
    SignalProbe changed(region.Changed);
    StoreFormatRegionChoice(region, c.choice);
    EXPECT_EQ(region.minHeight, c.height) << c.what;
    EXPECT_EQ(region.maxHeight, c.height) << c.what;
    EXPECT_EQ(region.lastHeight, c.lastHeight) << c.what;
    EXPECT_EQ(region.show, c.show) << c.what;
    EXPECT_EQ(changed.count, c.signals) << c.what;
  }
}

}  // namespace
