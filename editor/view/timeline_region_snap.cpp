// Snapping of times in timeline panes: to the view's grid, to the grid
// shifted by the dragged material's distance from it (relative), and to the
// play cursor, whichever is nearer.
#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"

namespace {

std::int64_t Distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

std::int64_t TimelineRegion::SnapTime(LockToken& token, std::int64_t time, bool noCursor) const {
  const EditorView* view = View();
  if (view == nullptr || !view->SnapEnabled()) return time;
  Sequence* owner = view->GetOuterObject() != nullptr ? view->GetOuterObject() : view->GetEditedObject(token);
  if (owner == nullptr) return time;
  bool found = false;
  std::int64_t best = time;
  if (owner->IsTickBased() && (view->snapClosest || view->snapPrevious)) {
    if (view->snapClosest)
      best = SnapToGrid(owner, time, view->Grid());
    else
      best = dragMode == kEndEdgeDrag ? SnapToGridCeil(owner, time, view->Grid())
                                      : SnapToGridFloor(owner, time, view->Grid());
    found = true;
  }
  // Relative: the grid moved by the snap remainder, so that a moved event
  // keeps its distance from the grid.
  if (owner->IsTickBased() && view->snapRelative && dragMode >= kMoveDrag && dragMode <= kEndEdgeDrag) {
    const int grid = view->Grid();
    const std::int64_t r = snapRemainder_;
    const std::int64_t n = SnapToGridFloor(owner, time, grid);
    const std::int64_t e = n + r;
    std::int64_t candidate;
    if (view->snapPrevious ? dragMode != kEndEdgeDrag : time < e) {
      const std::int64_t f = SnapToGridFloor(owner, n - 2, grid);
      candidate = r + (time - r - f <= e - time ? f : n);
    } else {
      const std::int64_t f = SnapToGridCeil(owner, n + 2, grid);
      candidate = time - e <= r + f - time ? e : r + f;
    }
    if (!found || Distance(candidate, time) < Distance(best, time)) best = candidate;
    found = true;
  }
  if (view->snapEditCursor && !noCursor && dragMode != kMiddlePositionDrag && dragMode != kPositionDrag) {
    const TimelineServices& services = GetTimelineServices();
    const std::int64_t cursor =
        services.transportPosition ? services.transportPosition(token, *owner) : owner->playPosition.load();
    const std::int64_t reach =
        owner->IsTickBased() ? GridCodeToLength(view->Grid()) : static_cast<std::int64_t>(owner->EffectiveSampleRate());
    if (found ? Distance(cursor, time) < Distance(best, time) : Distance(cursor, time) <= reach) best = cursor;
  }
  return best;
}
