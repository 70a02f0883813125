// The picker's painting: the field with the target's name over it, the
// strip, a marker on each for the current colour and a soft shadow inside
// both.
#include "core/catalogue/text_catalogue.h"
#include "gui/painter/painter.h"
#include "gui/shading/shade_plan.h"
#include "gui/shading/shading.h"
#include "pages/inspector/color_field.h"
#include "pages/inspector/color_picker.h"

namespace {

// The 7 pixel square over the 9 pixel one leaves a black border one pixel wide; a centre at x 50
// covers 46 to 54.
void DrawMarker(Painter& painter, Point centre, ColorValue inner, const Rect& clip) {
  painter.FillSolidRect({centre.x - 4, centre.y - 4, 9, 9}, 0x000000, clip);
  painter.FillSolidRect({centre.x - 3, centre.y - 3, 7, 7}, inner, clip);
}

}  // namespace

void ColorPicker::Paint(Painter& painter, const Rect& clip) {
  const std::int32_t width = RectRef().width;
  // Has to precede the marker calculations and bitmaps, which need the minimum width.
  if (width < kMinimumPickerWidth) return;
  UpdateBitmaps();
  const std::int32_t fieldHeight = FieldHeight();
  const Rect fieldRect{0, 0, width, fieldHeight};
  Rect part = clip;
  painter.DrawBitmapPart({0, 0}, part, field_, 255);
  if (target_ != kTrackColorTarget) {
    const std::wstring& name = GetText(static_cast<std::uint32_t>(target_));
    painter.SelectFont(services_.font);
    painter.SetColor(0x000000);
    painter.DrawText(fieldRect, clip, kTextCenterHorizontally | kTextCenterVertically, name.c_str(), name.size());
  }
  HslColor color;
  const bool hasColor = CurrentColor(color);
  if (hasColor)
    DrawMarker(painter, FieldMarker(color, width, fieldHeight), HslToRgb(color.hue, color.saturation, 127), clip);
  DrawSoftShadow(painter, kShadeAllSides, fieldRect, clip);
  const Rect stripRect{0, fieldHeight + kFieldStripGap, width, StripHeight()};
  // Without a colour, strip_ may be empty or left from an earlier one, so only its shadow is
  // drawn.
  if (hasColor) {
    // Set afresh from clip, so the strip doesn't depend on what the field's call did to part.
    part = clip;
    painter.DrawBitmapPart({stripRect.x, stripRect.y}, part, strip_, 255);
    // A strip of 21 rows puts the centre at offset 10, with ten rows on either side.
    DrawMarker(painter, {StripMarkerX(color, width), stripRect.y + stripRect.height / 2},
               HslToRgb(color.hue, color.saturation, color.lightness), clip);
  }
  DrawSoftShadow(painter, kShadeAllSides, stripRect, clip);
}
