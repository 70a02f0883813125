// The Embedded Editor pane's own painting: its title bar and, while no
// editor is embedded, the empty area below it with its edges.
#include "editor/profiles/embedded_editor_region_type.h"
#include "editor/view/pane_title_bar.h"
#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/embedded/embedded_editor_region.h"

void EmbeddedEditorRegion::Paint(Painter& painter, const Rect& clip) {
  const int w = RectRef().width;
  const int h = RectRef().height;
  const int t = TitleHeight();
  animation_.Painted(NowMs());
  const std::wstring title = Title();
  PaintPaneTitleBar(painter, {w, t, IsFocused(), dragging_, PaneTitleIndent(), title}, clip);
  if (IsBound() || h <= t) return;
  const Rect below{0, t, w, h - t};
  painter.FillSolidRect(below, ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground)), clip);
  const EmbeddedEditorRegionType* settings = Settings();
  std::int32_t sides = 0;
  if ((settings != nullptr && settings->titleBar) || !IsRecessAbove()) sides |= kShadeTop;
  if (!IsRecessBelow()) sides |= kShadeBottom;
  if (sides != 0) DrawEdgeShade(painter, sides, below, clip);
}
