// The Sound Event Properties arithmetic: fade times between frames and
// tenths of a millisecond, the typed times rounded and held, the preview's
// four points and the dragged curve values.
#include "dialogs/properties/sound_event_values.h"

#include <gtest/gtest.h>

namespace {

// Both directions work in counts at a sample rate: tenths are frames * 10000 / rate, so 4410
// frames at 44100 give 1000. Negative frames and a rate of 0 both give 0 instead of a negative or
// undefined length.
TEST(FadeTimes, FramesAndTenthsOfAMillisecondRoundToTheNearest) {
  EXPECT_EQ(FadeTenthsOf(4410, 44100), 1000u);
  EXPECT_EQ(FadeTenthsOf(1, 44100), 0u) << "0.23 tenths";
  EXPECT_EQ(FadeTenthsOf(3, 44100), 1u) << "0.68 tenths";
  EXPECT_EQ(FadeTenthsOf(-5, 44100), 0u);
  EXPECT_EQ(FadeTenthsOf(100, 0), 0u) << "no rate";
  EXPECT_EQ(FadeFramesOf(1000, 44100), 4410);
  EXPECT_EQ(FadeFramesOf(1, 44100), 4) << "4.41 frames";
  // The round trip may move by a few frames, as a tenth is coarser than a frame: 12345 frames are
  // 2571.9 tenths, held as 2572, and 2572 * 4.8 is 12345.6, so 12346 comes back.
  EXPECT_EQ(FadeFramesOf(FadeTenthsOf(12345, 48000), 48000), 12346) << "a tenth is 4.8 frames";
}

// 0.29 ms is 2.9 tenths and must give 3, which plain truncation would miss. 5e9 ms is 5e10 tenths,
// more than 32 bits hold, so the limit has to act before the value becomes an integer.
TEST(FadeTimes, TypedMillisecondsAreRoundedToTheNearestTenthAndHeld) {
  struct Case {
    double typed;
    std::uint32_t tenths;
  } cases[] = {
      {12.34, 123}, {12.36, 124}, {0.29, 3}, {0.0, 0},
      {-5.0, 0}, {99.99, 1000}, {3600000.0, kMaxFadeTenths}, {5e9, kMaxFadeTenths},
  };
  for (const Case& c : cases) EXPECT_EQ(FadeTenthsFromMilliseconds(c.typed), c.tenths) << c.typed;
}

TEST(FadePreview, TheFadeOutNeverStartsBeforeTheFadeInEnds) {
  // 10 frames a millisecond: a 250 ms event with fades of 100 and 200 ms.
  SoundEventShape shape;
  shape.offset = 500;
  shape.length = 2500;
  shape.fadeIn = 1000;
  shape.fadeOut = 2000;
  shape.fadeInCurve[0] = 50;
  shape.fadeInCurve[1] = 25;
  shape.fadeOutCurve[0] = 10;
  shape.fadeOutCurve[1] = 100;
  // The event ends at 3000 and asks for a fade-out from 1000, but the fade-in runs to 1500, so the
  // fade-out starts there and keeps 1500 frames. The second number of a point is its curve
  // percentage of the fade's real length: 25% of 1000 is 250, and 10% of the shortened 1500 is
  // 150.
  const FadePreview overlapping = PlanFadePreview(shape);
  EXPECT_EQ(overlapping.points[0], (FadePreviewPoint{500, 500}));
  EXPECT_EQ(overlapping.points[1], (FadePreviewPoint{1500, 250}));
  EXPECT_EQ(overlapping.points[2], (FadePreviewPoint{1500, 150})) << "where the fade-in ends";
  EXPECT_EQ(overlapping.points[3], (FadePreviewPoint{3000, 1500})) << "150 ms long";
  EXPECT_EQ(overlapping.FadeOutLength(), 1500);

  shape.fadeOut = 500;
  const FadePreview apart = PlanFadePreview(shape);
  EXPECT_EQ(apart.points[2].time, 2500);
  EXPECT_EQ(apart.FadeOutLength(), 500);

  // The fade-in now ends at 500 + 4000 = 4500, past the event's end at 3000. The fade-out's length
  // stops at 0 and does not become -1500.
  shape.fadeIn = 4000;  // longer than the event
  const FadePreview beyond = PlanFadePreview(shape);
  EXPECT_EQ(beyond.points[2].time, 4500);
  EXPECT_EQ(beyond.FadeOutLength(), 0) << "no fade-out is left";
}

// A width of 101 pixels has 100 steps, so 50 pixels are 50%. A falling curve subtracts the drag:
// 20 - 50 is held to 0. A width of 1 leaves no steps to divide by, and the pressed value stays.
TEST(FadePreview, ADragAcrossThePreviewsWidthIsAHundredPercentHeldToTheRange) {
  struct Case {
    int press, dx, width;
    bool rising;
    int value;
  } cases[] = {
      {20, 50, 101, true, 70}, {20, 50, 101, false, 0}, {90, 50, 101, true, 100},
      {50, -25, 101, true, 25}, {50, -25, 101, false, 75}, {50, 30, 1, true, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DraggedCurveValue(c.press, c.dx, c.width, c.rising), c.value) << c.press << " " << c.dx;
}

}  // namespace
