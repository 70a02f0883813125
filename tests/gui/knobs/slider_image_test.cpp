// Sliders: the level law and the linear law both ways, the snap to the
// default, fine dragging and the knob faces the style asks for.
#include "gui/knobs/slider_image.h"

#include <gtest/gtest.h>

#include "gui/images/image_registry.h"
#include "gui/widgets/widget_event.h"

namespace {

// A track of 100 pixels of travel (110 wide, knob 10).
SliderImage TestSliderOf(std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue, bool level) {
  SliderImage slider;
  slider.minimum = minimum;
  slider.maximum = maximum;
  slider.defaultValue = defaultValue;
  slider.decibelLaw = level;
  slider.SetRect({20, 5, 110, 15}, {10, 11});
  return slider;
}

// The value with the knob dragged to offset p (grabbed at its left edge).
std::int32_t ValueAtOffset(SliderImage& slider, std::int32_t p) {
  WidgetEvent press{kEventLeftButton, 0, slider.PositionOf(slider.minimum), 0};
  slider.BeginDrag(slider.minimum, press);
  return slider.ValueAt(p);
}

}  // namespace

TEST(SliderLevelLaw, PositionsFollowTheCubeRootCurveWithTheTopCompressed) {
  SliderImage slider = TestSliderOf(-4800, 1200, 0, true);
  // m = (10^-2.4)^(1/3), top = 1.25 - 0.25 * 0.4151^4: 0 dB at 0.776 of the travel.
  const struct {
    std::int32_t value, offset;
  } cases[] = {{-4800, 0}, {-2400, 22}, {-600, 59}, {0, 78}, {600, 94}, {1200, 100}, {3000, 100}};
  for (const auto& c : cases) EXPECT_EQ(slider.PositionOf(c.value), c.offset) << c.value;
  EXPECT_EQ(slider.defaultPosition, 78);
  EXPECT_EQ(slider.KnobRect(0), (Rect{20 + 78, 7, 10, 11}));
}

TEST(SliderLevelLaw, ValuesAtOffsetsInvertThePositionsAndSnapOntoTheDefault) {
  SliderImage slider = TestSliderOf(-4800, 1200, 0, true);
  EXPECT_EQ(ValueAtOffset(slider, 78), 0);
  EXPECT_EQ(ValueAtOffset(slider, -5), -4800);
  EXPECT_EQ(ValueAtOffset(slider, 0), -4800);
  EXPECT_EQ(ValueAtOffset(slider, 100), 1200);
  EXPECT_EQ(ValueAtOffset(slider, 140), 1200);
  // Off the default the curve is continuous on both sides of 0 dB.
  const std::int32_t below = ValueAtOffset(slider, 77);
  const std::int32_t above = ValueAtOffset(slider, 79);
  EXPECT_LT(below, 0);
  EXPECT_GT(below, -100);
  EXPECT_GT(above, 0);
  EXPECT_LT(above, 100);
  for (std::int32_t p : {10, 25, 50, 63, 90, 99}) EXPECT_EQ(slider.PositionOf(ValueAtOffset(slider, p)), p) << p;
}

TEST(SliderLinearLaw, PositionsAndValuesRoundHalvesAwayFromZero) {
  SliderImage slider = TestSliderOf(-100, 100, 0, false);
  const struct {
    std::int32_t value, offset;
  } cases[] = {{-100, 0}, {-37, 32}, {-1, 50}, {0, 50}, {37, 69}, {100, 100}};
  for (const auto& c : cases) EXPECT_EQ(slider.PositionOf(c.value), c.offset) << c.value;
  EXPECT_EQ(ValueAtOffset(slider, 25), -50);
  EXPECT_EQ(ValueAtOffset(slider, 50), 0);
  EXPECT_EQ(ValueAtOffset(slider, 99), 98);
  EXPECT_EQ(ValueAtOffset(slider, 100), 100);
}

TEST(SliderDrag, ShiftMovesOnePerTwoPixelsFromThePressedValueWhateverTheLaw) {
  for (bool level : {false, true}) {
    SliderImage slider = TestSliderOf(-4800, 1200, 0, level);
    const WidgetEvent press{kEventLeftButton, kEventShift, 40, 0};
    EXPECT_EQ(slider.BeginDrag(500, press), 40);
    EXPECT_TRUE(slider.fineDrag);
    EXPECT_EQ(slider.ValueAt(47), 503) << level;
    EXPECT_EQ(slider.ValueAt(33), 497) << level;
    EXPECT_EQ(slider.ValueAt(40 + 2000), 1200) << level;
  }
}

TEST(SliderDrag, TheKnobKeepsItsGrabOffset) {
  SliderImage slider = TestSliderOf(-100, 100, 0, false);
  // Grabbed 3 pixels into the knob of -50 (offset 25), moved 10 pixels right.
  const WidgetEvent press{kEventLeftButton, 0, 20 + 25 + 3, 0};
  slider.BeginDrag(-50, press);
  EXPECT_EQ(slider.ValueAt(20 + 35 + 3), -30);
}

TEST(SliderImages, TheStyleChoosesTheFaceKindAndEqualRequestsKeepTheImages) {
  ImageRegistry registry;
  registry.SetBuilders({});
  const struct {
    bool glass;
    std::int32_t roundness, kind;
  } cases[] = {{true, 30, 7}, {true, 0, 10}, {false, 30, 0}, {false, 0, 5}};
  for (const auto& c : cases) {
    SliderImage slider = TestSliderOf(0, 100, 0, false);
    slider.UpdateImages(registry, 0x204060, {c.glass, c.roundness});
    ASSERT_TRUE(slider.knobImage);
    EXPECT_EQ(slider.knobImage->kind, c.kind);
    EXPECT_EQ(slider.knobImage->roundness, c.roundness);
    EXPECT_EQ(slider.knobImage->size, (PixelSize{10, 11}));
    EXPECT_EQ(slider.pressedKnobImage->color, slider.pressedKnobColor);
    EXPECT_NE(slider.pressedKnobColor, slider.knobColor);
    GeneratedImage* held = slider.knobImage.Get();
    slider.UpdateImages(registry, 0x204060, {c.glass, c.roundness});
    EXPECT_EQ(slider.knobImage.Get(), held);
    slider.SetRect(slider.trackRect, {12, 11});  // a new knob size lets them go
    EXPECT_FALSE(slider.knobImage);
  }
}
