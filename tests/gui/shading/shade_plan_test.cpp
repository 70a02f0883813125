// Which pixels the depth shades darken, and by how much.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "gui/shading/shade_plan.h"

namespace {

// Every pixel a plan touches, with the alphas of the pieces over it in order.
using Coverage = std::map<std::pair<int, int>, std::vector<int>>;

// Spreads a plan out into single pixels, so that the tests can ask what covers a point without
// knowing how the planner cuts its pieces. Pieces are walked in plan order, which makes the last
// alpha in a pixel's list the one drawn last, and a list longer than one means the pixel is
// blended more than once. Pixels that no piece covers have no entry, so the tests check count()
// where one may be missing.
Coverage Cover(const ShadePlan& plan) {
  Coverage coverage;
  for (const ShadePiece& piece : plan)
    for (int y = piece.rect.y; y < piece.rect.Bottom(); ++y)
      for (int x = piece.rect.x; x < piece.rect.Right(); ++x) coverage[{x, y}].push_back(piece.alpha);
  return coverage;
}

// Reaches from -100 to 200 both ways, well past the rectangles used with it, so clipping takes
// nothing away.
const Rect kShadeAnywhere{-100, -100, 300, 300};

}  // namespace

TEST(ShadePlan, DropShadowAroundASixByFiveRectangle) {
  const Rect r{10, 20, 6, 5};
  const Coverage c = Cover(PlanShade(ShadeStyle::kDropShadow, kShadeAllSides, r, kShadeAnywhere));
  // Start values beyond any pixel of this shade, so the first one found replaces them.
  int left = 1000, top = 1000, right = -1000, bottom = -1000;
  for (const auto& [point, alphas] : c) {
    const auto [x, y] = point;
    EXPECT_FALSE(x >= r.x && x < r.Right() && y >= r.y && y < r.Bottom()) << "inside at " << x << "," << y;
    // A second piece over the same pixel would darken it again, so strips and corners must not
    // overlap.
    EXPECT_EQ(alphas.size(), 1u) << "drawn twice at " << x << "," << y;
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  }
  // Right() and Bottom() are the first coordinates outside, so the shade is 3 columns wide on the
  // left and on the right, 2 rows high on top and 4 at the bottom.
  EXPECT_EQ(left, r.x - 3);
  EXPECT_EQ(right, r.Right() + 2);
  EXPECT_EQ(top, r.y - 2);
  EXPECT_EQ(bottom, r.Bottom() + 3);
  struct Pixel {
    int x, y, alpha;
  };
  const int x0 = r.x, y0 = r.y, R = r.Right(), B = r.Bottom();
  // Next to the rectangle the strips have 80 on top, 112 left, 128 right and 160 below, and they
  // fade to 32 at their outer edge. The corners on the right mirror those on the left.
  const Pixel listed[] = {
      // strips
      {x0 - 1, y0 + 2, 112}, {x0 - 3, y0, 32}, {x0 + 3, y0 - 1, 80}, {x0, y0 - 2, 32}, {R, y0 + 4, 128},
      {R + 2, y0, 32}, {x0 + 5, B, 160}, {x0, B + 3, 32},
      // corners
      {x0 - 1, y0 - 1, 80}, {x0 - 2, y0 - 1, 48}, {x0 - 1, y0 - 2, 32}, {x0 - 3, y0 - 1, 16}, {x0 - 2, y0 - 2, 16},
      {R, y0 - 1, 80}, {R + 1, y0 - 1, 48}, {R, y0 - 2, 32}, {R + 2, y0 - 1, 16}, {R + 1, y0 - 2, 16},
      {x0 - 1, B, 112}, {x0 - 2, B, 64}, {x0 - 1, B + 1, 96}, {x0 - 3, B, 16}, {x0 - 2, B + 1, 48},
      {x0 - 1, B + 2, 48}, {R, B, 112}, {R + 1, B, 64}, {R, B + 1, 96}, {R + 2, B, 16}, {R + 1, B + 1, 48},
      {R, B + 2, 48}};
  // The count is asserted first because at() throws for a pixel that is not covered.
  for (const Pixel& p : listed) {
    ASSERT_EQ(c.count({p.x, p.y}), 1u) << p.x << "," << p.y;
    EXPECT_EQ(c.at({p.x, p.y}).front(), p.alpha) << p.x << "," << p.y;
  }
  // Corners that need two sides stay away with one.
  const Coverage leftOnly = Cover(PlanShade(ShadeStyle::kDropShadow, kShadeLeft, r, kShadeAnywhere));
  EXPECT_EQ(leftOnly.size(), 3u * 5u);
}

TEST(ShadePlan, OuterShadeOnTheLeftIsOneColumnOneRowLonger) {
  const Rect r{4, 4, 7, 9};
  const Coverage c = Cover(PlanShade(ShadeStyle::kOuterShade, kShadeLeft, r, kShadeAnywhere));
  EXPECT_EQ(c.size(), 10u);
  // The rectangle covers rows 4 to 12; row 13 is the extra one.
  for (int y = 4; y <= 13; ++y) EXPECT_EQ(c.count({3, y}), 1u) << y;
  // The last bottom row is a pixel short at each end.
  const Coverage below = Cover(PlanShade(ShadeStyle::kOuterShade, kShadeBottom, r, kShadeAnywhere));
  EXPECT_EQ(below.count({4, 15}), 0u);
  EXPECT_EQ(below.at({5, 15}), std::vector<int>{32});
  EXPECT_EQ(below.at({9, 15}), std::vector<int>{32});
  EXPECT_EQ(below.count({10, 15}), 0u);
  EXPECT_EQ(below.at({4, 13}), std::vector<int>{144});
}

TEST(ShadePlan, InsideShadesBlendTwiceWhereSidesCross) {
  const Rect r{0, 0, 10, 8};
  const Coverage soft = Cover(PlanShade(ShadeStyle::kSoftShadow, kShadeAllSides, r, kShadeAnywhere));
  // Left and top both cover the corner pixel, and the list shows the two alphas in drawing order.
  EXPECT_EQ(soft.at({0, 0}), (std::vector<int>{112, 144}));
  EXPECT_EQ(soft.at({9, 7}), (std::vector<int>{96, 64}));
  EXPECT_EQ(soft.at({5, 2}), std::vector<int>{32});
  EXPECT_EQ(soft.count({5, 4}), 0u);
  const Coverage deep = Cover(PlanShade(ShadeStyle::kDeepSoftShadow, kShadeTop | kShadeRight, r, kShadeAnywhere));
  EXPECT_EQ(deep.at({9, 3}), (std::vector<int>{32, 112}));
  const Coverage edge = Cover(PlanShade(ShadeStyle::kEdgeShade, kShadeAllSides, r, kShadeAnywhere));
  // The outermost ring of pixels: two full rows of 10 and two columns of 6 between them. The map
  // holds a corner once, however often it is drawn.
  EXPECT_EQ(edge.size(), 2u * 10u + 2u * 6u);
}

TEST(ShadePlan, TintedCrossingsCarryTheCombinedAlpha) {
  const Rect r{0, 0, 10, 8};
  const int R = r.Right(), B = r.Bottom();
  struct Case {
    ShadeStyle style;
    std::vector<std::pair<std::pair<int, int>, int>> last;  // the final alpha drawn at each pixel
  };
  // The final alpha equals what two separate blends would leave. For the first corner, 112 and 144
  // let (143 / 255) * (111 / 255) of the background through, which gives 255 - 62 = 193; for the
  // last soft one, 96 and 64 give 136.
  const Case cases[] = {
      {ShadeStyle::kSoftShadow,
       {{{0, 0}, 193}, {{1, 0}, 158}, {{0, 1}, 166}, {{1, 1}, 116}, {{0, 2}, 130}, {{1, 2}, 60},
        {{R - 1, 0}, 186}, {{R - 2, 0}, 158}, {{R - 1, 1}, 156}, {{R - 2, 1}, 116}, {{R - 1, 2}, 116},
        {{R - 2, 2}, 60}, {{0, B - 1}, 148}, {{1, B - 1}, 88}, {{R - 1, B - 1}, 136}, {{R - 2, B - 1}, 88}}},
      {ShadeStyle::kEdgeShade, {{{0, 0}, 136}, {{R - 1, 0}, 136}, {{0, B - 1}, 88}, {{R - 1, B - 1}, 88}}},
  };
  for (const Case& c : cases) {
    // The last argument asks for the tinted plan, in which a crossing ends with a single combined
    // alpha.
    const Coverage coverage = Cover(PlanShade(c.style, kShadeAllSides, r, kShadeAnywhere, true));
    for (const auto& [point, alpha] : c.last) {
      ASSERT_EQ(coverage.count(point), 1u);
      EXPECT_EQ(coverage.at(point).back(), alpha) << point.first << "," << point.second;
    }
  }
  // A crossing pixel outside the rectangle is left out: a 1-pixel-wide
  // rectangle has no second column.
  const Coverage thin = Cover(PlanShade(ShadeStyle::kSoftShadow, kShadeLeft | kShadeTop, {5, 5, 1, 6}, kShadeAnywhere, true));
  EXPECT_EQ(thin.at({5, 5}).back(), 193);
  EXPECT_EQ(thin.at({6, 5}).back(), 32) << "the strip only, no crossing outside the rectangle";
}

TEST(ShadePlan, ClippingCutsPiecesAndInsideShadesNeedTheRectangleInTheClip) {
  const Rect r{10, 10, 20, 20};
  // The rectangle covers x 10 to 29, so the two touch without sharing a pixel. Shades drawn inside
  // plan nothing, while the drop shadow, which lies outside, still has its right side in the clip.
  const Rect clip{30, 0, 10, 100};  // starts exactly at the rectangle's right edge
  EXPECT_EQ(PlanShade(ShadeStyle::kSoftShadow, kShadeAllSides, r, clip).count, 0);
  EXPECT_EQ(PlanShade(ShadeStyle::kEdgeShade, kShadeAllSides, r, clip, true).count, 0);
  const Coverage outside = Cover(PlanShade(ShadeStyle::kDropShadow, kShadeAllSides, r, clip));
  EXPECT_FALSE(outside.empty());
  for (const auto& [point, alphas] : outside) EXPECT_GE(point.first, 30);
  EXPECT_EQ(outside.at({30, 15}), std::vector<int>{128});
  // Only the clipped part of a strip is planned.
  const ShadePlan cut = PlanShade(ShadeStyle::kEdgeShade, kShadeTop, r, {15, 0, 5, 100});
  ASSERT_EQ(cut.count, 1);
  EXPECT_EQ(cut.pieces[0].rect, (Rect{15, 10, 5, 1}));
}
