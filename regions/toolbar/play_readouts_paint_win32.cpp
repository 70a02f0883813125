/*
 * Draws the two play readouts: first the background, then separators and texts, and last the edge
 * shade over their borders. Each paint fetches its texts anew, while the play cursor's column
 * positions come from the geometry stored by its last Measure. A readout whose texts are not shown
 * still gets its background and edge, so the slot never keeps old pixels.
 */
#include <algorithm>

#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/toolbar/play_readouts.h"
#include "regions/toolbar/readout_layout.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr int kPlayReadoutShades = 0;
constexpr ColorValue kPlayReadoutText = 0x04000000;

// Shade numbers count around 3, the base shade: 5 is two steps above it and 3 is the base itself.
ColorValue Shade(int n) { return ShadeOf(kPlayReadoutShades, n - 3); }

// Right alignment keeps the last digit in place as a number grows from 9 to 10.
void DrawDigits(SkinDigitFont& font, Painter& painter, const Rect& area, const Rect& clip,
                const std::wstring& text) {
  font.DrawTextAligned(painter, area, clip, kTextAlignRight | kTextCenterVertically, text.c_str(), text.size());
}

}  // namespace

void PlayCursorReadout::Paint(Painter& painter, const Rect& clip) {
  const int w = RectRef().width, h = RectRef().height;
  SkinDigitFont& font = font_.Use(KeyFor(h));
  painter.FillSolidRect({0, 0, w, h}, Shade(5), clip);
  const PlayCursorGeometry& g = geometry_;
  if (g.tickBased) {
    painter.FillSolidRect({g.x1 - 1, 0, 1, h}, Shade(3), clip);
    painter.FillSolidRect({g.x2 - 1, 0, 1, h}, Shade(4), clip);
    painter.FillSolidRect({g.x3 - 1, 0, 1, h}, Shade(4), clip);
  }
  const PlayCursorTexts texts = Texts();
  if (texts.shown) {
    const int e = h / 9 + 1;
    if (!g.tickBased) {
      DrawDigits(font, painter, {e, 1, w - 2 * e, h - 2}, clip, texts.time);
    } else {
      // These areas undo the padding of PlayCursorGeometryFor. With h = 36, e is 5, and x1 = 91
      // leaves 80 pixels, just the measured width of the time. The bar's area ends at x2 - 6, five
      // pixels short of the separator at x2 - 1.
      DrawDigits(font, painter, {e, 1, g.x1 - 2 * e - 1, h - 2}, clip, texts.time);
      DrawDigits(font, painter, {g.x1, 1, g.x2 - e - 1 - g.x1, h - 2}, clip, texts.bar);
      DrawDigits(font, painter, {g.x2, 1, g.x3 - e - 1 - g.x2, h - 2}, clip, texts.unit);
      const ColorValue ink = ResolveThemeColor(kPlayReadoutText);
      painter.FillSolidRect(g.box, BlendColors(Shade(5), ink, 128), clip);
      // The filling lies inside a one-pixel border: a box of 22 at 50 percent fills 10 of its 20
      // inner pixels. Small percentages can round to 0, and no rectangle is drawn then.
      const int filled = (g.box.width - 2) * texts.percent / 100;
      if (filled > 0)
        painter.FillSolidRect({g.box.x + 1, g.box.y + 1, filled, g.box.height - 2}, BlendColors(Shade(5), ink, 32),
                              clip);
    }
  }
  DrawEdgeShade(painter, 15, {0, 0, w, h}, clip);
}

void TempoReadout::Paint(Painter& painter, const Rect& clip) {
  const int w = RectRef().width, h = RectRef().height;
  const int f = ToolbarTextHeight();
  const bool twoLines = IsTwoLineReadout(h, f);
  painter.FillSolidRect({0, 0, w, h}, Shade(5), clip);
  const TempoTexts texts = Texts();
  if (texts.shown) {
    painter.SelectFont(GetToolbarServices().textFont);
    painter.SetColor(ResolveThemeColor(kPlayReadoutText));
    if (twoLines) {
      // The free height is shared between top, middle and bottom: h = 40 and f = 14 leave 12, so
      // the margin is 4 and the band 32 high. The first text sits at its top, the second at its
      // bottom.
      const int margin = std::max(1, (h - 2 * f) / 3);
      const Rect band{0, margin, w, h - 2 * margin};
      painter.DrawText(band, clip, kTextCenterHorizontally, texts.signature.c_str(), texts.signature.size());
      painter.DrawText(band, clip, kTextCenterHorizontally | kTextAlignBottom, texts.tempo.c_str(),
                       texts.tempo.size());
    } else {
      painter.FillSolidRect({w / 2, 0, 1, h}, Shade(3), clip);
      const std::uint32_t centred = kTextCenterHorizontally | kTextCenterVertically;
      painter.DrawText({0, 0, w / 2, h}, clip, centred, texts.signature.c_str(), texts.signature.size());
      // The right half starts after the separator and takes the odd pixel's remainder: w = 101
      // gives 50 pixels from x = 51.
      painter.DrawText({w / 2 + 1, 0, w - w / 2 - 1, h}, clip, centred, texts.tempo.c_str(), texts.tempo.size());
    }
  }
  if (twoLines)
    DrawTintedEdgeShade(painter, 15, {0, 0, w, h}, clip, Shade(5));
  else
    DrawEdgeShade(painter, 15, {0, 0, w, h}, clip);
}
