// The Mixer pane's own painting: the title bar, darker toward its top,
// with "Mixer" in it, and the textured left column beside the strips.
#include <algorithm>

#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/mixer/mixer_region.h"

void MixerRegion::Paint(Painter& painter, const Rect& clip) {
  const int w = RectRef().width;
  const int h = RectRef().height;
  const int t = TitleHeight();
  if (const TimelineServices& services = GetTimelineServices(); services.nowMs) animation_.Painted(services.nowMs());
  if (t > 1) {
    const ColorValue base = ResolveThemeColor(ThemeColorRef(IsFocused() ? 4 : 0));
    for (int i = 0; i < t - 1; ++i) {
      const int amount = t > 2 ? 24 - i * 24 / (t - 2) : 0;
      painter.FillSolidRect({0, i, w, 1}, DarkenColor(base, amount), clip);
    }
    painter.FillSolidRect({0, t - 1, w, 1}, DarkenColor(base, 24), clip);
    painter.SelectFont(GetEditorViewServices().normalFont);
    painter.SetColor(ResolveThemeColor(ThemeColorRef(IsFocused() ? 5 : 3)));
    const Rect text{panel_.Metrics().spacing, 0, w - panel_.Metrics().spacing, t};
    painter.DrawText(text, clip, kTextCenterVertically, L"Mixer", 5);
  }
  // The textured column left of the leftmost pane, the panel colour right
  // of it, and the textured gap beside each dock.
  int left = pane_.RectRef().x;
  for (MixerDock* dock : {&masterDock_, &busDock_})
    if (dock->Shown()) left = std::min(left, dock->Pane()->RectRef().x);
  const Rect column{0, t, left, h - t};
  PaintTexture(painter, column, clip);
  DrawEdgeShade(painter, kShadeAllSides, column, clip);
  painter.FillSolidRect({left, t, w - left, h - t}, ResolveThemeColor(ThemeColorRef(0)), clip);
  const int gap = panel_.Metrics().spacing;
  for (MixerDock* dock : {&masterDock_, &busDock_}) {
    if (!dock->Shown()) continue;
    const Rect& r = dock->Pane()->RectRef();
    const Rect beside = r.x == left ? Rect{r.x + r.width, t, gap, h - t} : Rect{r.x - gap, t, gap, h - t};
    PaintTexture(painter, beside, clip);
    DrawEdgeShade(painter, kShadeAllSides, beside, clip);
  }
}
