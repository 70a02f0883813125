// Snapping of times in timeline panes: to the view's grid and to the play
// cursor, whichever is nearer.
#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"

namespace {

constexpr int kEndEdgeDrag = 8;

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
