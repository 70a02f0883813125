#include "gui/knobs/slider_image.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/color_arithmetic.h"
#include "gui/images/image_registry.h"
#include "gui/widgets/widget_event.h"

namespace {

// The amplitude of +12 dB; the cube root of it less 2.
constexpr double kTopAmplitude = 3.9810717055349727;
constexpr double kTopRootLessTwo = -0.4151068075388866;

double Amplitude(double hundredthsOfDecibel) { return std::pow(10.0, hundredthsOfDecibel / 100.0 / 20.0); }

// The curve's position of the bottom and of +12 dB.
double CurveBottom(std::int32_t minimum) { return std::cbrt(Amplitude(minimum)); }
double CurveTop() { return 1.0 - 0.25 * std::pow(kTopRootLessTwo, 4) + 0.25; }

std::int32_t RoundHalfAway(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

void SliderImage::SetRect(const Rect& track, PixelSize knob) {
  trackRect = track;
  if (!(knob == knobSize)) ReleaseImages();
  knobSize = knob;
  defaultPosition = PositionOf(defaultValue);
}

std::int32_t SliderImage::PositionOf(std::int32_t value) const {
  const std::int32_t travel = Travel();
  if (travel <= 0) return 0;
  if (decibelLaw) {
    const double a = Amplitude(value);
    if (a >= kTopAmplitude) return travel;
    float c = std::cbrt(static_cast<float>(a));
    if (c > 1.0f) c = 1.0f - std::pow(c - 2.0f, 4.0f) * 0.25f + 0.25f;
    const double m = CurveBottom(minimum);
    return RoundHalfAway((c - m) / (CurveTop() - m) * travel);
  }
  if (maximum == minimum) return 0;
  return RoundHalfAway(static_cast<double>(static_cast<std::int64_t>(value) - minimum) * travel /
                       (static_cast<double>(maximum) - minimum));
}

Rect SliderImage::KnobRect(std::int32_t value) const {
  return {trackRect.x + PositionOf(value), trackRect.y + (trackRect.height - knobSize.height) / 2, knobSize.width,
          knobSize.height};
}

std::int32_t SliderImage::BeginDrag(std::int32_t value, const WidgetEvent& event) {
  dragging = true;
  fineDrag = (event.flags & kEventShift) != 0;
  pressOffset = fineDrag ? event.x : event.x - PositionOf(value);
  valueAtPress = value;
  return pressOffset;
}

std::int32_t SliderImage::ValueAt(std::int32_t x) const {
  std::int64_t value;
  const std::int32_t travel = Travel();
  const std::int64_t p = static_cast<std::int64_t>(x) - pressOffset;
  if (fineDrag) {
    value = valueAtPress + p / 2;
  } else if (p == defaultPosition) {
    value = defaultValue;
  } else if (p < 0) {
    value = minimum;
  } else if (p >= travel) {
    value = maximum;
  } else if (!decibelLaw) {
    value = RoundHalfAway((static_cast<double>(maximum) - minimum) * static_cast<double>(p) / travel + minimum);
  } else {
    const double m = CurveBottom(minimum);
    double y = (CurveTop() - m) * static_cast<double>(p) / travel + m;
    if (y > 1.0) y = 2.0 - std::pow(5.0 - 4.0 * y, 0.25);
    value = y > 0.0 ? RoundHalfAway(20.0 * std::log10(y * y * y) * 100.0) : minimum;
  }
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::min(minimum, maximum), std::max(minimum, maximum)));
}

void SliderImage::UpdateImages(ImageRegistry& registry, ColorValue knobColorValue, const SliderKnobStyle& style) {
  const ColorValue color = ResolveThemeColor(knobColorValue);
  const bool round = style.roundness != 0;
  const std::int32_t kind = style.glass ? (round ? 7 : 10) : (round ? 0 : 5);
  const GeneratedImage* held = knobImage.Get();
  if (held != nullptr && held->color == color && held->kind == kind && held->roundness == style.roundness &&
      held->size == knobSize)
    return;
  knobColor = color;
  pressedKnobColor = AdjustColorLightness(color, 30);
  knobImage = registry.GetGeneratedImage(knobSize, kind, knobColor, style.roundness);
  pressedKnobImage = registry.GetGeneratedImage(knobSize, kind, pressedKnobColor, style.roundness);
}

void SliderImage::ReleaseImages() {
  knobImage = {};
  pressedKnobImage = {};
}
