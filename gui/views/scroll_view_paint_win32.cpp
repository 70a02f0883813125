/*
 * Fills the clip rectangle with theme colour 0, the plain background of a view.
 */
#include "gui/painter/painter.h"
#include "gui/views/scroll_view.h"

void ScrollView::Paint(Painter& painter, const Rect& clip) {
  painter.FillSolidRect(clip, ResolveThemeColor(ThemeColorRef(0)), clip);
}
