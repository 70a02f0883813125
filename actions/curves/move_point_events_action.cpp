/*
 * Takes the events selected at construction out of the list, changes them and puts them back
 * within one edit scope; redo applies the stored deltas and undo their negatives.
 */
#include "actions/curves/move_point_events_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

MovePointEventsAction::MovePointEventsAction(LockToken&, Sequence& owner, std::int64_t positionDelta,
                                             std::int64_t valueDelta)
    : events_(CollectSelectedEvents(owner)), positionDelta_(positionDelta), valueDelta_(valueDelta) {
  SetName(GetText(text_id::edit_MoveEvents));
}

void MovePointEventsAction::Shift(LockToken& token, Sequence& owner, std::int64_t positionDelta,
                                  std::int64_t valueDelta) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // The list runs in position order, so the events come out before their positions change.
  moved_.Remove(scope, events_);
  for (Event* e : events_) {
    // The cast wraps: a delta of -5 adds 0xFFFFFFFB, which lowers the value by 5.
    if (e->Kind() == EventKind::Point) static_cast<PointEvent*>(e)->value += static_cast<std::uint32_t>(valueDelta);
    e->position += positionDelta;
  }
  moved_.Insert(scope, events_);
  scope.Commit();
}

bool MovePointEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  Shift(token, owner, positionDelta_, valueDelta_);
  return true;
}

bool MovePointEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  Shift(token, owner, -positionDelta_, -valueDelta_);
  return true;
}
