// The Mixer pane's own painting: the title bar, darker toward its top,
// with "Mixer" in it, and the textured left column beside the strips.
#include <algorithm>

#include "editor/view/pane_title_bar.h"
#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/mixer/mixer_region.h"

void MixerRegion::Paint(Painter& painter, const Rect& clip) {
  const int w = RectRef().width;
  const int h = RectRef().height;
  const int t = TitleHeight();
  if (const TimelineServices& services = GetTimelineServices(); services.nowMs) animation_.Painted(services.nowMs());
  PaintPaneTitleBar(painter, {w, t, IsFocused(), false, panel_.Metrics().spacing, L"Mixer"}, clip);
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
