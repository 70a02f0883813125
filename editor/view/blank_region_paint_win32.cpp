/*
 * Fills the clip rectangle with the panel background, looking the theme colour up at each paint.
 */
#include "editor/view/blank_region.h"
#include "gui/painter/painter.h"

void BlankRegion::Paint(Painter& painter, const Rect& clip) {
  painter.FillSolidRect(clip, ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground)), clip);
}
