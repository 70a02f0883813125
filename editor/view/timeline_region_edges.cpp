// The hover event of a timeline pane, kept across edits only while it is
// still the same event, and the highlight of its edge drags.
#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"

namespace {

// What a hover event refers to: the played object of Seq and Sound
// events, the parameter of Param events.
DatabaseObject* ReferredObject(const Event& event) {
  // Events of other kinds yield null, which matches a record whose reference is null as well.
  if (event.IsSource()) return event.GetSource();
  if (event.IsParam()) return static_cast<DatabaseObject*>(static_cast<const ParamEvent&>(event).parameter.Get());
  return nullptr;
}

// Non-notes share key 0 with note 0. GetHoverEvent compares the kind too, so the two are not
// confused.
std::uint8_t KeyOf(const Event& event) {
  return event.IsNote() ? static_cast<const NoteEvent&>(event).note : std::uint8_t{0};
}

}  // namespace

// Passing null clears the event and the reference; the other fields keep old values, which is
// harmless because GetHoverEvent checks the event first.
void TimelineRegion::SetHoverEvent(LockToken& token, Event* event) {
  const EditorView* view = View();
  Sequence* object = view != nullptr ? view->GetEditedObject(token) : nullptr;
  hoverRecord_.event = event;
  hoverRecord_.refersTo.SetTarget(token, event != nullptr ? ReferredObject(*event) : nullptr);
  if (event == nullptr) return;
  hoverRecord_.changeCounter = object != nullptr ? object->GetChangeCounter() : 0;
  hoverRecord_.kind = event->kind;
  hoverRecord_.key = KeyOf(*event);
  hoverRecord_.time = event->position;
}

// While the edited object's change counter stands still, the stored pointer is returned at once.
// After an edit the event must be found again in the object's list and still match the record, or
// the hover is dropped.
Event* TimelineRegion::GetHoverEvent(LockToken& token) {
  HoverEventRecord& record = hoverRecord_;
  if (record.event == nullptr) return nullptr;
  const EditorView* view = View();
  Sequence* object = view != nullptr ? view->GetEditedObject(token) : nullptr;
  // A counter of 0 counts as unchanged; SetHoverEvent stores 0 when there was no edited object to
  // ask.
  if (record.changeCounter == 0 || (object != nullptr && record.changeCounter == object->GetChangeCounter()))
    return record.event;
  if (object != nullptr) {
    for (Event* e = object->FirstEvent(); e != nullptr; e = object->NextEvent(e)) {
      if (e != record.event) continue;
      // The record's pointer is only compared until the event is found.
      if (e->kind == record.kind && e->position == record.time && KeyOf(*e) == record.key &&
          ReferredObject(*e) == record.refersTo.Get()) {
        // Taking over the new counter spares later calls the search until the next edit.
        record.changeCounter = object->GetChangeCounter();
        return e;
      }
      // An address occurs once in the list, so a mismatch here means another or an altered event,
      // and the record is cleared below.
      break;
    }
  }
  SetHoverEvent(token, nullptr);
  return nullptr;
}

void TimelineRegion::ShowEdgeHighlight(LockToken& token, std::int64_t pointerTime, int top, int bottom, bool shift) {
  const Event* event = GetHoverEvent(token);
  const EditorView* view = View();
  Sequence* owner = RangeOwner(token);
  if (event == nullptr || view == nullptr || owner == nullptr) {
    // The dragged event is gone or changed, so there is no edge left to drag.
    CancelDrag();
    return;
  }
  SetDragging(true);
  const bool snap = view->SnapEnabled() && !shift && owner->IsTickBased();
  const int grid = view->Grid();
  int from = 0;
  int to = 0;
  if (dragMode == kStartEdgeDrag) {
    const std::int64_t end = view->ToViewTime(token, event->End());
    // The start must stay before the end: with end 1000 and no snapping, a pointer at 1200 gives
    // start 999. With snapping, the limit is the last grid position at or before end - 2.
    const std::int64_t latest = snap ? SnapToGridFloor(owner, end - 2, grid) : end - 1;
    const std::int64_t start = std::max<std::int64_t>(0, std::min(pointerTime, latest));
    // Taking the column of end - 2 at the latest keeps the highlight from shrinking further than
    // that.
    from = std::min(view->TimeToX(start), view->TimeToX(end - 2));
    to = view->TimeToX(end);
  } else {
    const std::int64_t start = view->ToViewTime(token, event->position);
    // The mirror case: the end stays at least one unit after the start, or at the first grid
    // position from start + 2 on.
    const std::int64_t earliest = snap ? SnapToGridCeil(owner, start + 2, grid) : start + 1;
    const std::int64_t end = std::max(pointerTime, earliest);
    from = view->TimeToX(start);
    to = std::max(view->TimeToX(end), view->TimeToX(start + 2));
  }
  SetHighlightRect(from, top, to, bottom, ThemeColorRef(ThemePalette::kText));
}
