/*
 * Paints a scale pane in layers, with later calls lying over earlier ones. The background pass
 * ends with the loop range, and the end pass puts the segment, cursors and side column on top. The
 * header and the frame need the view's left pane width and are skipped without a view.
 */
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "regions/curve/scale_painting.h"
#include "regions/curve/scale_pane.h"

void ScalePane::PaintScaleBackground(Painter& painter, LockToken& token, const Rect& clip) {
  FillRangeBackground(painter, token, true, kTimelineSet, clip);
  if (const EditorView* view = View()) PaintScaleHeader(painter, scale_, view->LeftPaneWidth(), RectRef().height, clip);
  DrawLoopRange(painter, clip);
}

void ScalePane::PaintScaleEnd(Painter& painter, const Rect& clip) {
  DrawSegmentRange(painter, clip);
  DrawCursors(painter, clip);
  PaintSideColumn(painter, clip);
}

void ScalePane::PaintOver(Painter& painter, const Rect& clip) {
  if (const EditorView* view = View()) PaintScalePaneFrame(painter, *this, TimeArea(), view->LeftPaneWidth(), clip);
}

void ScalePane::DrawGrid(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& clip) {
  // Drawn after the base's grid, these lines would cover it.
  DrawScaleLines(painter, scale_, ShadeOf(colorSet, shade), clip);
  TimelineRegion::DrawGrid(painter, token, colorSet, shade, clip);
}
