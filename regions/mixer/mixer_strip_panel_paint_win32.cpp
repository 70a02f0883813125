// The panel's own painting: the shaded gaps between the strips, and the
// edges left of the first strip and right of the last.
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/mixer/mixer_strip_panel.h"

namespace {

constexpr std::int32_t kLeft = 1, kTop = 2, kRight = 4;

// Each channel at half brightness.
ColorValue HalfBright(ColorValue color) { return DarkenColor(color, 128); }

}  // namespace

void MixerStripPanel::Paint(Painter& painter, const Rect& clip) {
  UpdateValueFieldImages(false);
  if (strips_.empty()) return;
  const ColorValue background = ResolveThemeColor(ThemeColorRef(0));
  const std::int32_t height = RectRef().height;
  const Rect& first = strips_.front()->RectRef();
  DrawTintedEdgeShade(painter, kRight, {first.x - 1, 0, 1, height}, clip, background);
  for (std::size_t i = 0; i + 1 < strips_.size(); ++i) {
    const Rect& strip = strips_[i]->RectRef();
    const Rect& next = strips_[i + 1]->RectRef();
    const std::int32_t left = strip.x + strip.width;
    if (next.x <= clip.x) continue;
    if (left >= clip.x + clip.width) break;
    const std::int32_t gap = next.x - left;
    if (gap <= 0) continue;
    if (gap <= 1) {
      painter.FillSolidRect({left, 0, gap, height}, HalfBright(background), clip);
    } else if (strips_[i + 1]->Header().RectRef().y > 0) {
      // The next strip lies inside a group: its header band closes the gap.
      const std::int32_t top = rows_.groupHeaderHeight;
      DrawTintedEdgeShade(painter, kLeft | kTop | kRight, {left, top, gap, height - top}, clip, background);
    } else {
      DrawTintedEdgeShade(painter, kLeft | kRight, {left, 0, gap, height}, clip, background);
    }
  }
  const Rect& last = strips_.back()->RectRef();
  DrawTintedEdgeShade(painter, kLeft, {last.x + last.width, 0, 1, height}, clip, background);
}
