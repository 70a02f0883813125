/*
 * Paints the pane's background as three adjoining parts: texture up to the first column, a flat
 * shade in the middle and a textured column at the right; without an editor view the flat shade
 * fills the whole width.
 */
#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"
#include "regions/basic/scrollbar_region.h"

void ScrollbarRegion::Paint(Painter& painter, const Rect& clip) {
  const EditorView* view = EditorView::Of(this);
  const int w = RectRef().width;
  const int h = RectRef().height;
  const int first = view != nullptr ? view->FirstColumn() : 0;
  const int s = view != nullptr ? view->ScrollBarSize() : 0;
  PaintTexture(painter, {0, 0, first, h}, clip);
  painter.FillSolidRect({first, 0, w - s - first, h}, ShadeOf(TimelineRegion::kPanelSet, -1), clip);
  if (s != 0) PaintTexturedColumn(painter, {w - s, 0, s, h}, clip);
}
