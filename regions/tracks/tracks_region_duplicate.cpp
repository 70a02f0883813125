// The Tracks pane's keys that change the selected events: Ctrl+Left and
// Ctrl+Right move them one grid step, Insert puts copies of the selected
// Seq and Sound events right after them (pushed later past whatever they
// would overlap on their tracks), each as one undo step.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "actions/events/move_events_action.h"
#include "actions/events/new_event_action.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

namespace {

struct DuplicateBlock {
  std::vector<Event*> clones;
  std::int64_t start = 0;
  std::int64_t end = 0;
};

bool Overlap(const Event& a, const Event& b) { return a.position < b.End() && b.position < a.End(); }

// Moves every clone later until none overlaps an event of the object on
// its track; each push lands the clone met at that event's end (snapped up
// to the grid when snapping). Every push moves past an event for good, so
// the walk ends.
void PushPastOverlaps(const Sequence& object, DuplicateBlock& block, bool snap, int code) {
  bool pushed = true;
  while (pushed) {
    pushed = false;
    for (Event* e = object.FirstEvent(); e != nullptr && e->position < block.end && !pushed;
         e = object.NextEvent(e)) {
      if (!e->IsSource()) continue;
      for (Event* clone : block.clones) {
        if (clone->GetTrack() != e->GetTrack() || !Overlap(*clone, *e)) continue;
        const std::int64_t target = snap ? SnapToGridCeil(&object, e->End(), code) : e->End();
        const std::int64_t delta = target - clone->position;
        for (Event* c : block.clones) c->position += delta;
        block.end += delta;
        pushed = true;
        break;
      }
    }
  }
}

}  // namespace

void TracksRegion::MoveSelectionByGrid(bool later) {
  EditorView* view = View();
  if (view == nullptr || !view->IsTickBased()) return;
  const std::int64_t step = GridCodeToLength(view->Grid());
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr || arrangement->GetSelectedEventCount() == 0 || step <= 0) return;
  EventEditScope scope(token, *arrangement);
  Event* first = FirstSelectedEvent(scope);
  if (first == nullptr) return;
  if (!later && first->position < step) return;
  if (later)
    for (Event* e = first; e != nullptr; e = NextSelectedEvent(scope, e))
      if (e->End() + step >= kGridMoveLimit) return;
  arrangement->PerformAction(
      token, std::make_unique<MoveEventsAction>(token, *arrangement, move_mode::kTime, later ? step : -step, 0));
}

void TracksRegion::DuplicateSelection(int modifiers) {
  EditorView* view = View();
  if (view == nullptr) return;
  const bool snap = modifiers == kKeyCtrl || (modifiers != kKeyShift && view->SnapEnabled());
  const int code = modifiers == kKeyCtrl ? grid_code::kBar : view->Grid();
  DuplicateBlock block;
  const Track* onlyTrack = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Arrangement* arrangement = EditedArrangement(token);
    if (arrangement == nullptr) return;
    EventEditScope scope(token, *arrangement);
    for (Event* e = FirstSelectedEvent(scope); e != nullptr; e = NextSelectedEvent(scope, e)) {
      const TrackEventList* track = e->GetTrack();
      if (!e->IsSource() || track == nullptr || track->hidden) continue;
      Event* clone = Event::Clone(e);
      if (clone == nullptr) continue;
      clone->flags |= event_flags::kSelected;
      block.start = block.clones.empty() ? e->position : std::min(block.start, e->position);
      block.end = block.clones.empty() ? e->End() : std::max(block.end, e->End());
      block.clones.push_back(clone);
    }
    if (block.clones.empty()) return;
    if (snap) {
      block.start = SnapToGridFloor(arrangement, block.start, code);
      block.end = SnapToGridCeil(arrangement, block.end, code);
    }
    const std::int64_t offset = block.end - block.start;
    for (Event* clone : block.clones) clone->position += offset;
    block.start = block.end;
    block.end += offset;
    PushPastOverlaps(*arrangement, block, snap, code);
    block.start = block.clones.front()->position;
    for (Event* clone : block.clones) block.start = std::min(block.start, clone->position);
    RenumberBundles(scope, block.clones);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
    if (block.clones.size() == 1) onlyTrack = static_cast<Track*>(block.clones.front()->GetTrack());
    arrangement->PerformAction(token, std::make_unique<NewEventsAction>(std::move(block.clones)));
  }
  ShowStartAndRow(ViewStartForRange(block.start, block.end), ShownRowOf(onlyTrack));
}
