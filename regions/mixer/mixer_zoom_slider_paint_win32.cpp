// The zoom slider's groove and knob.
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/mixer/mixer_zoom_slider.h"

// Draws the groove first so that the knob covers it. KnobRect reads the current zoom, and the face
// depends on dragging_, which is why the input handlers invalidate the slider when a drag starts
// or ends.
void MixerZoomSlider::Paint(Painter& painter, const Rect& clip) {
  const int w = RectRef().width;
  const int h = RectRef().height;
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(0));
  const Rect groove{w / 2 - 2, spacing, 4, h - 2 * spacing};
  painter.FillSolidRect(groove, panel, clip);
  DrawTintedSoftShadow(painter, kShadeAllSides, groove, clip, panel);
  const Rect knob = KnobRect();
  ColorValue face = ResolveThemeColor(ThemeColorRef(1));
  if (dragging_) face = DarkenColor(face, 32);
  painter.FillSolidRect(knob, face, clip);
  DrawTintedEdgeShade(painter, kShadeAllSides, knob, clip, face);
}
