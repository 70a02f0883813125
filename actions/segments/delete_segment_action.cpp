/*
 * Plans the deletion of a time range in the constructor and lets redo and undo swap the prepared
 * event lists. Planning walks the list in position order, collects the events the range touches
 * and clones trimmed pieces of those crossing an edge, without changing the list. Redo swaps
 * originals for pieces around a shift of the later events; undo restores the originals from the
 * places redo captured, so it relies on an earlier redo.
 */
#include "actions/segments/delete_segment_action.h"

#include "actions/events/event_action_support.h"
#include "actions/segments/segment_split.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

DeleteSegmentAction::DeleteSegmentAction(LockToken& token, Sequence& owner, std::int64_t start, std::int64_t length)
    : start_(start), length_(length < 0 ? 0 : length) {
  SetName(GetText(text_id::edit_DeleteSegment));
  const std::int64_t end = start_ + length_;
  Event* e = owner.FirstEvent();
  while (e != nullptr && e->position < start_ && !(e->IsRanged() && e->End() > start_)) e = owner.NextEvent(e);
  for (; e != nullptr && e->position < end; e = owner.NextEvent(e)) {
    const bool before = e->position < start_;
    if (!e->IsRanged()) {
      if (!before) removed_.push_back(e);
      continue;
    }
    // The skip above stops at the first event reaching in; later ones that also start before the
    // range may still end before it.
    if (before && e->End() <= start_) continue;
    removed_.push_back(e);
    if (before || e->End() > end) RecordCut(token, owner, e, before);
  }
  if (owner.GetType() == ObjectType::Arrangement) CollectReferences(removed_);
}

// Makes what is left outside the range. Deleting [100, 150) from a note at 80 of length 100 leaves
// one piece at 80 of length 50; a note at 120 of length 50 leaves 20 at position 100.
void DeleteSegmentAction::RecordCut(LockToken& token, Sequence& owner, Event* event, bool before) {
  const std::int64_t end = start_ + length_;
  Event* piece = Event::Clone(event);
  if (piece == nullptr) return;
  replacements_.push_back(piece);
  const bool endsAfter = event->End() > end;
  if (!event->IsSource()) {
    if (!endsAfter) piece->length = start_ - event->position;
    else if (before) piece->length -= length_;
    else MakeTail(*piece, start_, end - event->position, 0);
    return;
  }
  if (!endsAfter) {
    MakeHead(*piece, start_, SourcePositionAt(token, owner, *event, start_));
    return;
  }
  if (before) {
    // Cloned before MakeTail below changes the piece's offset and length, which the head needs in
    // their original state.
    Event* head = Event::Clone(piece);
    if (head != nullptr) {
      replacements_.push_back(head);
      MakeHead(*head, start_, SourcePositionAt(token, owner, *event, start_));
    }
  }
  MakeTail(*piece, start_, end - event->position, SourcePositionAt(token, owner, *event, end));
}

DeleteSegmentAction::~DeleteSegmentAction() {
  if (IsDone()) DeleteOwnedEvents(removed_);
  else DeleteOwnedEvents(replacements_);
}

bool DeleteSegmentAction::DoRedo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  places_.Capture(owner, removed_);
  EventEditScope scope(token, owner);
  scope.Begin();
  TakeReferencedEvents(scope);
  RemoveAll(scope, removed_, true);
  // The shift comes between removal and insertion because the pieces already hold their final
  // positions.
  ShiftEventsFrom(scope, start_ + length_, -length_);
  InsertInOrder(scope, replacements_, true);
  scope.Commit();
  return true;
}

bool DeleteSegmentAction::DoUndo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  RestoreKeptObjects(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  // The pieces leave first: a tail standing at start_ would otherwise move on with the later
  // events.
  RemoveAll(scope, replacements_, true);
  ShiftEventsFrom(scope, start_, length_);
  places_.Restore(scope, true);
  scope.Commit();
  return true;
}

CutSegmentAction::CutSegmentAction(LockToken& token, Sequence& owner, std::int64_t start, std::int64_t length)
    : DeleteSegmentAction(token, owner, start, length) {
  SetName(GetText(text_id::edit_CutSegment));
}
