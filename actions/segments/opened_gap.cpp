/*
 * Switches an event list between a closed and an open gap. Plan prepares pieces for the events
 * reaching over the point and leaves the list alone; Open and Close then exchange originals and
 * pieces around a shift. Close restores from the places Open captured, so it has to follow an
 * Open.
 */
#include "actions/segments/opened_gap.h"

#include "actions/events/event_action_support.h"
#include "actions/segments/segment_split.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

void OpenedGap::Plan(LockToken& token, Sequence& owner, std::int64_t position, std::int64_t length,
                     Stretching stretching) {
  position_ = position;
  length_ = length < 0 ? 0 : length;
  for (Event* e = owner.FirstEvent(); e != nullptr && e->position < position_; e = owner.NextEvent(e)) {
    if (!e->IsRanged() || e->End() <= position_) continue;
    if (e->IsSource()) {
      Event* head = Event::Clone(e);
      Event* tail = Event::Clone(e);
      // When a clone fails the event stays in neither list, so it is never removed without its
      // replacements.
      if (head == nullptr || tail == nullptr) {
        Event::Delete(head, true);
        Event::Delete(tail, true);
        continue;
      }
      const std::int64_t sourceAt = SourcePositionAt(token, owner, *e, position_);
      MakeHead(*head, position_, sourceAt);
      // For a gap of 50 at 100, an event at 80 of length 60 gives a head of length 20 and a tail
      // at 150 of length 40.
      MakeTail(*tail, position_ + length_, position_ - e->position, sourceAt);
      cut_.push_back(e);
      replacements_.push_back(head);
      replacements_.push_back(tail);
    } else if (e->Kind() == EventKind::Marker || stretching == Stretching::AllRanged) {
      Event* longer = Event::Clone(e);
      if (longer == nullptr) continue;
      longer->length += length_;
      cut_.push_back(e);
      replacements_.push_back(longer);
    }
  }
}

void OpenedGap::Open(EventEditScope& scope, const Sequence& owner) {
  places_.Capture(owner, cut_);
  RemoveAll(scope, cut_, true);
  // Precedes the insertion, since the tails already stand behind the gap and would move twice.
  ShiftEventsFrom(scope, position_, length_);
  InsertInOrder(scope, replacements_, true);
}

void OpenedGap::Close(EventEditScope& scope) {
  RemoveAll(scope, replacements_, true);
  ShiftEventsFrom(scope, position_ + length_, -length_);
  places_.Restore(scope, true);
}

void OpenedGap::Free(bool open) {
  if (open) DeleteOwnedEvents(cut_);
  else DeleteOwnedEvents(replacements_);
}
