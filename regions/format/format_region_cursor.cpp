// The Format pane's mouse cursor (what a press would do, or what the drag
// under way does) and its wheel, which jumps the view from label to label.
#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/view/editor_view.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "regions/format/format_region.h"

bool FormatRegion::UpdateCursor(Point point) {
  const EditorView* view = View();
  int index = kCursorArrow;
  if (view == nullptr) {
  } else if (dragMode == kHeaderResizeDrag || (dragMode == 0 && IsOnHeaderEdge(point))) {
    index = kCursorSizeLeftRight;
  } else if (dragMode == kMoveDrag && IsDragging()) {
    index = (press_.flags & kEventCtrl) == 0 ? kCursorArrowMove
            : view->CtrlTaps() % 2 == 1      ? kCursorArrowCopy
                                             : kCursorArrowLink;
  } else if (dragMode == kStartEdgeDrag || dragMode == kEndEdgeDrag) {
    index = kCursorSizeLeftRight;
  } else if (dragMode != 0 || IsInTimeArea(point)) {
    index = view->GetToolCursor();
  }
  cursor = &ProgramSkin().cursors[static_cast<std::size_t>(index)];
  return true;
}

bool FormatRegion::OnWheel(WidgetEvent& event) {
  if ((event.flags & (kEventShift | kEventCtrl | kEventAlt)) != 0) return TimelineRegion::OnWheel(event);
  EditorView* view = View();
  const int steps = static_cast<int>(std::trunc(event.data2));
  if (view == nullptr || steps == 0) return true;
  std::int64_t start = -1;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Sequence* object = view->GetEditedObject(token);
    if (object == nullptr) return true;
    // The positions of the lane's events in the view's time, in order.
    const bool tempo = ShowsTempo();
    std::vector<std::int64_t> times;
    for (const Event* e = object->FirstEvent(); e != nullptr; e = object->NextEvent(e))
      if (tempo ? e->IsTempo() : e->Kind() == EventKind::Marker) times.push_back(view->ToViewTime(token, e->position));
    const std::int64_t viewStart = view->GetVisibleStart();
    if (steps < 0) {
      // Towards the user: on to the later labels.
      std::size_t i = 0;
      while (i < times.size() && times[i] <= viewStart) ++i;
      if (i == times.size()) return true;
      start = times[std::min(times.size() - 1, i + static_cast<std::size_t>(-steps) - 1)];
    } else {
      std::size_t after = 0;
      while (after < times.size() && times[after] < viewStart) ++after;
      // Away from the user: back over the earlier ones, to the start
      // without any.
      const std::size_t back = std::min(after, static_cast<std::size_t>(steps));
      start = after > 0 ? times[after - back] : 0;
    }
  }
  view->SetTimeRange(start, start + view->GetVisibleLength());
  return true;
}
