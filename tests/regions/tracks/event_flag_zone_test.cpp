// The hit area of an event flag: its label strip and its slanted feet.
#include "regions/tracks/event_flag_zone.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "gui/painter/flag_shape.h"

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

// The shades a flag's fills leave on each pixel (later fills over earlier).
std::map<std::pair<int, int>, int> Rasterize(const FlagShape& shape, const Rect& clip) {
  std::vector<FlagFill> fills;
  PlanFlag(shape, clip, fills);
  std::map<std::pair<int, int>, int> pixels;
  for (const FlagFill& fill : fills)
    for (int y = fill.rect.y; y < fill.rect.Bottom(); ++y)
      for (int x = fill.rect.x; x < fill.rect.Right(); ++x) pixels[{x, y}] = fill.shade;
  return pixels;
}

TEST(EventFlagZone, TheDrawnFlagLiesOnItsHitAreaWithItsFeetOnTheHitEdges) {
  for (const auto [left, right] : {std::pair{4, 4}, std::pair{0, 3}, std::pair{6, 0}}) {
    SCOPED_TRACE(testing::Message() << left << "/" << right);
    Flag flag(left, right);
    flag.rect.width = flag.labelWidth;  // the right foot hangs from the label
    const Rect& r = flag.rect;
    const FlagShape shape{r, flag.labelWidth, left, right, true};
    const auto pixels = Rasterize(shape, {0, 0, 1000, 1000});
    for (const auto& [point, shade] : pixels) {
      EXPECT_TRUE(flag.HitTest({point.first, point.second})) << point.first << "," << point.second;
      EXPECT_GE(shade, -3);
      EXPECT_LE(shade, 3);
    }
    const auto at = [&](int x, int y) {
      const auto found = pixels.find({x, y});
      return found != pixels.end() ? found->second : 99;
    };
    for (int x = r.x; x < r.Right(); ++x) EXPECT_EQ(at(x, r.y), -2) << "the top border at " << x;
    EXPECT_EQ(at(r.x + 5, r.y + 1), 2);
    // The label's gradient, darkening downwards, and its lower border.
    EXPECT_EQ(at(r.x + 10, r.y + 2), 1);
    EXPECT_EQ(at(r.x + 10, r.y + 5), -2);
    if (left < flag.labelWidth) EXPECT_EQ(at(r.x + 10, r.y + 6), -3);
    // Below the label the feet's inner edges lie on the hit edges' last
    // pixels, and between the feet nothing is drawn.
    for (int y = r.y + 7; y < r.Bottom(); ++y) {
      const int inset = (r.Bottom() - 1 - y) / 2;
      if (left > 0) {
        EXPECT_EQ(at(r.x + left + inset - 1, y), -2) << "left foot, row " << y - r.y;
        EXPECT_EQ(at(r.x + left + inset, y), 99);
      }
      if (right > 0) {
        EXPECT_EQ(at(r.Right() - right - inset, y), -2) << "right foot, row " << y - r.y;
        EXPECT_EQ(at(r.Right() - right - inset - 1, y), 99);
      }
    }
  }
}

TEST(EventFlagZone, AFlagClippedToOneColumnIsThatColumnInTheDarkShade) {
  const FlagShape shape{{100, 10, 30, 21}, 30, 4, 4, false};
  const auto pixels = Rasterize(shape, {103, 0, 1, 100});
  EXPECT_EQ(pixels.size(), 21u);
  for (const auto& [point, shade] : pixels) {
    EXPECT_EQ(point.first, 103);
    EXPECT_EQ(shade, -2);
  }
  // Outside the clip nothing is planned at all.
  EXPECT_TRUE(Rasterize(shape, {0, 0, 50, 50}).empty());
}

}  // namespace
