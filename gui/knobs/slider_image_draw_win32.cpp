// Draws a slider: the default's tick, the groove, the value's span in the
// parameter gradient and the knob.
#include <algorithm>
#include <cstdlib>

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/knobs/slider_image.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"

namespace {

// Each channel less three eighths.
ColorValue GrooveColorOf(ColorValue color) {
  const ColorValue c = ResolveThemeColor(color);
  const auto less = [](int channel) { return channel - channel * 3 / 8; };
  return MakeColor(less(RedOf(c)), less(GreenOf(c)), less(BlueOf(c)));
}

int ScaledIndex(std::int64_t distance, std::int64_t extent) {
  if (extent <= 0) return 0;
  return static_cast<int>(std::clamp<std::int64_t>(distance * 255 / extent, 0, 255));
}

}  // namespace

void SliderImage::Draw(Painter& painter, std::int32_t value, ColorValue trackColor, bool pressed, const Rect& clip,
                       const ColorSetup& colors) {
  Rect visible = trackRect;
  if (!IntersectRect(visible, clip)) return;
  const ColorValue groove = GrooveColorOf(trackColor);
  value = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
  const std::int32_t halfKnob = knobSize.width / 2;
  const std::int32_t defaultCenter = trackRect.x + defaultPosition + halfKnob;
  if (defaultValue != minimum && defaultValue != maximum) {
    const std::int32_t tickHeight = knobSize.height + 2;
    painter.FillRectClipped({defaultCenter, trackRect.y + (trackRect.height - tickHeight) / 2, 1, tickHeight}, groove,
                            255, clip);
  }
  const Rect grooveRect{trackRect.x, trackRect.y + (trackRect.height - 3) / 2, trackRect.width, 3};
  painter.FillRectClipped(grooveRect, groove, 255, clip);
  DrawTintedEdgeShade(painter, kShadeAllSides, grooveRect, clip, groove);

  const Rect knob = KnobRect(value);
  if (decibelLaw || defaultValue == minimum) {
    const Rect span{grooveRect.x, grooveRect.y, knob.x - grooveRect.x, grooveRect.height};
    const int index = ScaledIndex(static_cast<std::int64_t>(value) - minimum, static_cast<std::int64_t>(maximum) - minimum);
    painter.FillRectClipped(span, colors.GetParamColor(index), 255, clip);
  } else {
    const std::int32_t valueCenter = knob.x + halfKnob;
    const std::int64_t extent = value > defaultValue ? static_cast<std::int64_t>(maximum) - defaultValue
                                                     : static_cast<std::int64_t>(defaultValue) - minimum;
    const int index = ScaledIndex(std::llabs(static_cast<std::int64_t>(value) - defaultValue), extent);
    const std::int32_t from = std::min(defaultCenter, valueCenter);
    const Rect span{from, grooveRect.y, std::max(defaultCenter, valueCenter) - from, grooveRect.height};
    painter.FillRectClipped(span, colors.GetParamColor(index), 255, clip);
  }

  GeneratedImage* face = (pressed ? pressedKnobImage : knobImage).Get();
  if (face == nullptr) return;
  face->Draw(painter, knob.Origin(), 0, clip);
  Rect overlayClip{knob.x - 4, knob.y - 4, knob.width + 8, knob.height + 8};
  if (IntersectRect(overlayClip, clip)) face->DrawOverlay(painter, knob.Origin(), 255, overlayClip);
}
