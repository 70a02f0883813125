/*
 * Applies a drag of one point step by step, with one snapshot of its state before the drag and one
 * of the latest target. Undo applies the first and redo the second, through the same helper that
 * serves the drag steps. Moves may take the point out of the list and put it back, whereas spline
 * edits change it in place.
 */
#include "actions/curves/move_point_event_action.h"

#include <algorithm>

#include "actions/curves/point_walk.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event_edit_scope.h"

PointSnapshotAction::PointSnapshotAction(PointEvent& event)
    : event_(&event), saved_(SnapshotOf(event)), target_(SnapshotOf(event)) {}

MovePointEventAction::MovePointEventAction(PointEvent& event) : PointSnapshotAction(event) {
  SetName(GetText(text_id::edit_MovePointEvent));
}

// The neighbours are looked up afresh at each step and bound x before the owner's time range does,
// so a drag cannot carry the point past another one.
void MovePointEventAction::MoveTo(LockToken& token, Sequence& owner, std::int64_t x, std::uint32_t value) {
  const PointEvent* previous = PreviousPointBefore(owner, event_);
  const PointEvent* next = NextPointAfter(owner, event_);
  std::int64_t c = x;
  if (previous != nullptr && x <= previous->position) {
    // With neighbours at 100 and 200, x = 90 gives 101 and x = 250 gives 199. If both neighbours
    // share a position, the point joins them there.
    c = next == nullptr || previous->position < next->position ? previous->position + 1 : previous->position;
  } else if (next != nullptr && x >= next->position) {
    // With neighbours at 100 and 101 there is no free position between them, so the point lands on
    // 101.
    c = previous == nullptr || next->position > previous->position + 1 ? next->position - 1 : next->position;
  }
  const std::int64_t max = owner.IsTickBased() ? kMaxTickPointPosition : kMaxSamplePointPosition;
  target_->position = std::clamp<std::int64_t>(c, 0, max);
  target_->value = value;
  if (target_->position != event_->position || target_->value != event_->value) {
    Place(token, owner, *target_, true);
  } else {
    EventEditScope scope(token, owner);
    scope.Begin();
    scope.Commit();
  }
}

void MovePointEventAction::Place(LockToken& token, Sequence& owner, const PointEvent& from, bool dragStep) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // An equal position is enough to stay put during a drag. Undo and redo also require that the
  // point was never moved, since its order among events at that position may differ.
  const bool stays = from.position == event_->position && (dragStep || !moved_.Moved());
  if (stays) {
    event_->value = from.value;
    scope.EventChanged(event_);
  } else {
    // The point leaves the list before its position changes, then goes in again at the new one.
    moved_.Remove(scope, {event_});
    event_->position = from.position;
    event_->value = from.value;
    if (dragStep) moved_.InsertDragged(scope, {event_});
    else moved_.Insert(scope, {event_});
  }
  scope.Commit();
}

bool MovePointEventAction::DoRedo(LockToken& token, Sequence& owner) {
  // A drag that came back to the point's position may still have left it
  // at another place among events there.
  if (target_->position != event_->position || target_->value != event_->value || moved_.Moved()) {
    Place(token, owner, *target_, false);
  } else {
    EventEditScope scope(token, owner);
    scope.Begin();
    scope.Commit();
  }
  return true;
}

bool MovePointEventAction::DoUndo(LockToken& token, Sequence& owner) {
  Place(token, owner, *saved_, false);
  return true;
}

EditSplinePointEventAction::EditSplinePointEventAction(PointEvent& event) : PointSnapshotAction(event) {
  SetName(GetText(text_id::edit_EditSplinePointEvent));
}

// Position and value are left alone, so the point keeps its place in the list and only a change is
// reported.
void EditSplinePointEventAction::Shape(LockToken& token, Sequence& owner, const PointEvent& from) {
  EventEditScope scope(token, owner);
  scope.Begin();
  event_->handleAngle = from.handleAngle;
  event_->outHandle = from.outHandle;
  event_->inHandle = from.inHandle;
  scope.EventChanged(event_);
  scope.Commit();
}

bool EditSplinePointEventAction::DoRedo(LockToken& token, Sequence& owner) {
  Shape(token, owner, *target_);
  return true;
}

bool EditSplinePointEventAction::DoUndo(LockToken& token, Sequence& owner) {
  Shape(token, owner, *saved_);
  return true;
}
