/*
 * Checks the rectangle overlap, both the result written and the answer returned, and the
 * comparison of two points.
 */
#include "gui/geometry/rect.h"

#include <gtest/gtest.h>

namespace {

TEST(IntersectRectangles, WritesTheOverlapAndTellsWhetherAnyIsLeft) {
  struct Case {
    Rect a;
    Rect b;
    Rect out;
    bool overlaps;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 2, 10, 3}, {5, 2, 5, 3}, true},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, false},   // touching edges
      {{0, 0, 10, 10}, {0, 10, 5, 5}, {0, 10, 5, 0}, false},
      {{0, 0, 4, 4}, {8, 1, 2, 2}, {8, 1, -4, 2}, false},      // disjoint: negative width
      {{-5, -5, 3, 3}, {-4, -4, 1, 1}, {-4, -4, 1, 1}, true},
  };
  for (const Case& c : cases) {
    // The 99s show that the result is written even without an overlap. For the disjoint pair the
    // left edge is 8 and the right edge 4, hence a width of -4.
    Rect out{99, 99, 99, 99};
    EXPECT_EQ(IntersectRectangles(out, c.a, c.b), c.overlaps);
    EXPECT_EQ(out, c.out) << out.x << "," << out.y << " " << out.width << "x" << out.height;
  }
}

TEST(PointsDiffer, InEitherCoordinate) {
  EXPECT_FALSE(PointsDiffer({3, 4}, {3, 4}));
  EXPECT_TRUE(PointsDiffer({3, 4}, {3, 5}));
  EXPECT_TRUE(PointsDiffer({2, 4}, {3, 4}));
}

}  // namespace
