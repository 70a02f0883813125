// The slide and zoom tools dragged in the Tracks pane: the slide tool (the
// hand) moves the time range with the pointer and scrolls the rows by the
// vertical distance; zoom X zooms the time about the press; zoom Y zooms
// the rows by 1 percent a pixel up, keeping the content under the press
// where it is, and zoom X/Y does both. A right press puts back the range,
// the scroll and (but for the hand) the zoom the drag started with.
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "regions/tracks/tracks_region.h"


bool TracksRegion::BeginViewToolDrag(Point point, bool inTimeArea) {
  EditorView* view = View();
  const int tool = CurrentTool();
  if (view == nullptr || !IsViewTool(tool)) return false;
  ViewToolDrag& drag = mouse_.viewTool;
  drag.tool = tool;
  drag.press = point;
  drag.inTimeArea = inTimeArea;
  drag.start = view->GetVisibleStart();
  drag.end = view->GetVisibleEnd();
  drag.scrollTop = scrollTop_;
  drag.zoom = zoom_;
  drag.contentHeight = contentHeight_;
  dragMode = tracks_drag::kViewTool;
  BeginMouseDragVertical(point);
  SetDragging(true);
  if (tool != tracks_tool::kZoomY && (inTimeArea || tool == tracks_tool::kSlide))
    view->BeginZoomDrag({RectRef().x + point.x, RectRef().y + point.y});
  return true;
}

void TracksRegion::DragViewTool(Point point) {
  EditorView* view = View();
  if (view == nullptr) return;
  const ViewToolDrag& drag = mouse_.viewTool;
  const int rise = drag.press.y - point.y;
  const Point inView{RectRef().x + point.x, RectRef().y + point.y};
  if (drag.tool == tracks_tool::kSlide) {
    view->ZoomByDrag(inView);
    SetScrollTop(drag.scrollTop + rise);
    return;
  }
  if (drag.tool == tracks_tool::kZoomX || drag.inTimeArea) {
    if (drag.tool != tracks_tool::kZoomY) view->ZoomByDrag(inView);
  }
  if (drag.tool == tracks_tool::kZoomX) return;
  const int oldHeight = contentHeight_;
  if (!SetTrackZoom(drag.zoom + rise)) return;
  Rebuild();
  if (oldHeight > 0) {
    const long long anchor = static_cast<long long>(drag.scrollTop + drag.press.y);
    SetScrollTop(static_cast<int>((anchor * contentHeight_ + oldHeight / 2) / oldHeight - drag.press.y));
  }
}

void TracksRegion::CancelViewToolDrag() {
  EditorView* view = View();
  const ViewToolDrag drag = mouse_.viewTool;
  if (view != nullptr) view->SetTimeRange(drag.start, drag.end);
  if (drag.tool != tracks_tool::kSlide && drag.zoom != zoom_) {
    SetTrackZoom(drag.zoom);
    Rebuild();
  }
  SetScrollTop(drag.scrollTop);
}
