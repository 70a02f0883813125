// The Mixer pane's own painting: the title bar, darker toward its top,
// with "Mixer" in it, and the textured left column beside the strips.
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
  const Rect column{0, t, pane_.RectRef().x, h - t};
  PaintTexture(painter, column, clip);
  DrawEdgeShade(painter, kShadeAllSides, column, clip);
  const Rect rest{pane_.RectRef().x, t, w - pane_.RectRef().x, h - t};
  painter.FillSolidRect(rest, ResolveThemeColor(ThemeColorRef(0)), clip);
}
