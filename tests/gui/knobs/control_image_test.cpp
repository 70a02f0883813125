// Knobs: radius classes, the drag formula, the arc a value shows, the
// bitmap cache and the mask.
#include "gui/knobs/control_image.h"

#include <gtest/gtest.h>

#include "gui/knobs/knob_arc.h"
#include "gui/knobs/knob_image_cache.h"

TEST(ControlImageSize, TheWantedRadiusFallsToTheLargestClassNotAboveIt) {
  const struct {
    std::int32_t wanted, radius;
  } cases[] = {{3, 6}, {6, 6}, {7, 7}, {9, 7}, {12, 10}, {15, 15}, {24, 20}, {25, 25}, {40, 25}};
  for (const auto& c : cases) {
    ControlImage knob;
    knob.SetSize({100, 50}, c.wanted);
    EXPECT_EQ(knob.radius, c.radius) << c.wanted;
    EXPECT_EQ(knob.Square(), (Rect{100 - c.radius, 50 - c.radius, 2 * c.radius + 1, 2 * c.radius + 1})) << c.wanted;
  }
}

TEST(ControlImageDrag, RightAndUpRaiseTheValueByTheRangeOverItsClampedSpan) {
  const struct {
    std::int32_t minimum, maximum, range, step;
    bool direct;
    Point to;  // pressed at (50, 150) on value 20
    std::int32_t value;
  } cases[] = {
      {0, 100, 101, 1, false, {50, 50}, 70},         // 101 steps, 100 px up: +50
      {0, 100, 101, 1, false, {70, 130}, 40},        // 20 right and 20 up: g = 20
      {0, 100, 101, 1, false, {50, 250}, 0},         // clamped at the minimum
      {-48, 48, 97, 12, false, {50, 100}, 20 + 24},  // octaves: q = 25 less 25 mod 12
      {-48, 48, 97, 12, false, {50, 200}, 20 - 24},  // the remainder truncates toward zero
      {-48, 48, 97, 12, true, {50, 146}, 22},        // direct: one per two pixels
      {-4800, 1200, 6001, 100, false, {50, 120}, 420},  // span 200: q = 450, stepped to 400
      {0, 10, 11, 1, false, {50, 50}, 10},           // span 50 for small ranges, clamped
  };
  for (const auto& c : cases) {
    ControlImage knob;
    knob.minimum = c.minimum;
    knob.maximum = c.maximum;
    knob.range = c.range;
    knob.step = c.step;
    knob.directDrag = c.direct;
    knob.BeginDrag({50, 150}, 20);
    EXPECT_EQ(knob.ValueFromDrag(c.to), c.value) << c.range << " to " << c.to.x << "," << c.to.y;
  }
}

TEST(ControlImageDrag, AStepOfZeroOrLessMovesByOne) {
  for (std::int32_t step : {0, -3}) {
    ControlImage knob;
    knob.maximum = 100;
    knob.range = 101;
    knob.step = step;
    knob.BeginDrag({0, 0}, 10);
    EXPECT_EQ(knob.ValueFromDrag({0, -14}), 17) << step;
  }
}

TEST(KnobArc, APanKnobShowsNoArcAtTheCentreAndAPieTowardEitherSide) {
  const std::int32_t r = 10;
  const KnobArc centre = ComputeKnobArc(r, 201, 100, 100);
  EXPECT_TRUE(centre.hasScale);
  EXPECT_FALSE(centre.drawPie);
  EXPECT_EQ(centre.gradientIndex, 0);
  // The centre value points straight up.
  EXPECT_EQ(centre.pointer, (Point{r, r - 10}));

  const KnobArc left = ComputeKnobArc(r, 201, 100, 0);
  const KnobArc right = ComputeKnobArc(r, 201, 100, 200);
  ASSERT_TRUE(left.drawPie);
  ASSERT_TRUE(right.drawPie);
  // Counterclockwise from the larger value's point to the smaller one's.
  EXPECT_EQ(left.first, centre.pointer);
  EXPECT_EQ(left.second, left.pointer);
  EXPECT_EQ(right.first, right.pointer);
  EXPECT_EQ(right.second, centre.pointer);
  // The scale starts at the lower left and ends at the lower right.
  EXPECT_LT(left.pointer.x, r);
  EXPECT_GT(left.pointer.y, r);
  EXPECT_GT(right.pointer.x, r);
  EXPECT_GT(right.pointer.y, r);
  EXPECT_EQ(left.gradientIndex, 255);
  EXPECT_EQ(right.gradientIndex, 255);
  EXPECT_EQ(ComputeKnobArc(r, 201, 100, 150).gradientIndex, 127);
}

TEST(KnobArc, GradientIndexOfLongScalesAndSingleValueKnobs) {
  // 6001 steps from the bottom: d = 6000 above 255 scales by 256 / (d + 1).
  EXPECT_EQ(ComputeKnobArc(20, 6001, 0, 6000).gradientIndex, 255);
  EXPECT_EQ(ComputeKnobArc(20, 6001, 0, 3000).gradientIndex, 3000 * 256 / 6001);
  const KnobArc single = ComputeKnobArc(20, 1, 0, 0);
  EXPECT_FALSE(single.hasScale);
  EXPECT_FALSE(single.drawPie);
}

namespace {

int knobRendersSeen = 0;
void CountKnobRender(Bitmap&, const KnobImageKey&, const ColorSetup&) { ++knobRendersSeen; }

KnobImageKey KnobKeyOfValue(std::int32_t value) { return {10, 0x123456, 101, 0, value}; }

}  // namespace

TEST(KnobImageCache, RendersOncePerKeyAndReusesTheLeastRecentlyUsedEntryWhenFull) {
  knobRendersSeen = 0;
  KnobImageCache cache(&CountKnobRender);
  const ColorSetup colors;
  for (int v = 0; v < KnobImageCache::kCapacity; ++v) cache.Get(KnobKeyOfValue(v), colors);
  EXPECT_EQ(knobRendersSeen, KnobImageCache::kCapacity);
  Bitmap& first = cache.Get(KnobKeyOfValue(0), colors);  // a hit: now the most recent
  EXPECT_EQ(knobRendersSeen, KnobImageCache::kCapacity);
  Bitmap& fresh = cache.Get(KnobKeyOfValue(1000), colors);
  EXPECT_EQ(knobRendersSeen, KnobImageCache::kCapacity + 1);
  EXPECT_EQ(cache.Count(), KnobImageCache::kCapacity);
  EXPECT_TRUE(cache.Contains(KnobKeyOfValue(0)));
  EXPECT_FALSE(cache.Contains(KnobKeyOfValue(1)));  // the least recently used went
  EXPECT_NE(&first, &fresh);
  KnobImageKey otherColour = KnobKeyOfValue(0);
  otherColour.color = 0x654321;
  EXPECT_FALSE(cache.Contains(otherColour));
}

TEST(KnobMask, PixelsTakeTheMaskAlphaPremultipliedAndThoseBeyondItGoTransparent) {
  Bitmap target;
  target.Create({3, 2}, 32, true);
  target.Fill(0xC8C8C8);  // 200 in every channel
  Bitmap mask;
  mask.Create({2, 2}, 32, true);
  mask.GetRows()[0][3] = 128;
  mask.GetRows()[0][7] = 255;
  mask.GetRows()[1][3] = 0;
  mask.GetRows()[1][7] = 64;
  ApplyKnobMask(target, mask);
  std::uint8_t* const* rows = target.GetRows();
  const std::uint8_t expected[2][3][2] = {{{200 * 128 / 255, 128}, {200, 255}, {0, 0}},
                                          {{0, 0}, {200 * 64 / 255, 64}, {0, 0}}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(rows[y][4 * x], expected[y][x][0]) << x << "," << y;
      EXPECT_EQ(rows[y][4 * x + 3], expected[y][x][1]) << x << "," << y;
    }
}
