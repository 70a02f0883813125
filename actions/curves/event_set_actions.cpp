/*
 * Keeps a set of events that is either in the list or owned by the action, and moves it across on
 * undo and redo. Adding and erasing share the same insert and remove steps in opposite directions,
 * and one flag fixed at construction tells the destructor which state means ownership. Copies are
 * prepared in the constructor and enter the list on redo, while an eraser stroke takes points out
 * as it moves.
 */
#include "actions/curves/event_set_actions.h"

#include "actions/curves/point_stretch.h"
#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

EventSetAction::~EventSetAction() {
  // Copies are deleted when the action is undone, erased points when it is done; in the other
  // state the list still holds them.
  if (IsDone() == ownedWhenDone_) DeleteOwnedEvents(events_);
}

void EventSetAction::InsertAll(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  Event* hint = nullptr;
  for (Event* e : events_) {
    scope.Insert(e, hint);
    hint = e;
  }
  scope.Commit();
}

void EventSetAction::RemoveAll(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (Event* e : events_) scope.Remove(e);
  scope.Commit();
}

// Shift adjusts what is particular to the event kind, and the time offset is applied to every
// copy. The selected originals stay unchanged.
template <class Shift>
void AddEventSetAction::CopySelection(LockToken& token, Sequence& owner, std::int64_t positionDelta, Shift shift) {
  SetName(GetText(text_id::edit_CopyEvents));
  for (Event* e : CollectSelectedEvents(owner)) {
    Event* copy = Event::Clone(e);
    if (copy == nullptr) continue;
    shift(*copy);
    copy->position += positionDelta;
    events_.push_back(copy);
  }
  EventEditScope scope(token, owner);
  scope.Begin();
  RenumberBundles(scope, events_);
  scope.End();
}

AddEventSetAction::AddEventSetAction(LockToken& token, Sequence& owner, std::int64_t positionDelta,
                                     std::int64_t valueDelta)
    : EventSetAction(false) {
  CopySelection(token, owner, positionDelta, [valueDelta](Event& copy) {
    // The cast keeps negative deltas working through unsigned wraparound: -1 becomes 0xFFFFFFFF,
    // and 10 plus that gives 9.
    if (copy.Kind() == EventKind::Point)
      static_cast<PointEvent&>(copy).value += static_cast<std::uint32_t>(valueDelta);
  });
}

AddEventSetAction::AddEventSetAction(LockToken& token, Sequence& owner, std::int64_t positionDelta,
                                     const NoteRows& rows)
    : EventSetAction(false) {
  CopySelection(token, owner, positionDelta, [&rows](Event& copy) {
    if (copy.IsNote()) static_cast<NoteEvent&>(copy).note = rows.Shift(static_cast<NoteEvent&>(copy).note);
  });
}

bool AddEventSetAction::DoRedo(LockToken& token, Sequence& owner) {
  InsertAll(token, owner);
  return true;
}

bool AddEventSetAction::DoUndo(LockToken& token, Sequence& owner) {
  RemoveAll(token, owner);
  return true;
}

RemoveEventSetAction::RemoveEventSetAction() : EventSetAction(true) { SetName(GetText(text_id::edit_EraseCurve)); }

void RemoveEventSetAction::EraseTo(LockToken& token, Sequence& owner, std::int64_t x) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // The range grows from step to step, so the bounds are loaded from the members and stored back
  // after the stretch is taken.
  TouchedRange range{start_, end_};
  TakeNewStretch(scope, range, x, events_);
  start_ = range.start;
  end_ = range.end;
  scope.Commit();
}

bool RemoveEventSetAction::DoRedo(LockToken& token, Sequence& owner) {
  RemoveAll(token, owner);
  return true;
}

bool RemoveEventSetAction::DoUndo(LockToken& token, Sequence& owner) {
  InsertAll(token, owner);
  return true;
}
