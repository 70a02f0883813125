#include "actions/segments/insert_blank_action.h"

#include "actions/events/event_action_support.h"
#include "actions/segments/segment_split.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

InsertBlankAction::InsertBlankAction(LockToken& token, Sequence& owner, std::int64_t position, std::int64_t length)
    : position_(position), length_(length < 0 ? 0 : length) {
  SetName(GetText(text_id::edit_InsertBlank));
  for (Event* e = owner.FirstEvent(); e != nullptr && e->position < position_; e = owner.NextEvent(e)) {
    if (!e->IsRanged() || e->End() <= position_) continue;
    if (e->Kind() == EventKind::Marker) {
      Event* longer = Event::Clone(e);
      if (longer == nullptr) continue;
      longer->length += length_;
      cut_.push_back(e);
      replacements_.push_back(longer);
    } else if (e->IsSource()) {
      Event* head = Event::Clone(e);
      Event* tail = Event::Clone(e);
      if (head == nullptr || tail == nullptr) {
        Event::Delete(head, true);
        Event::Delete(tail, true);
        continue;
      }
      const std::int64_t sourceAt = SourcePositionAt(token, owner, *e, position_);
      MakeHead(*head, position_, sourceAt);
      MakeTail(*tail, position_ + length_, position_ - e->position, sourceAt);
      cut_.push_back(e);
      replacements_.push_back(head);
      replacements_.push_back(tail);
    }
  }
}

InsertBlankAction::~InsertBlankAction() {
  if (IsDone()) DeleteOwnedEvents(cut_);
  else DeleteOwnedEvents(replacements_);
}

bool InsertBlankAction::DoRedo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  places_.Capture(owner, cut_);
  EventEditScope scope(token, owner);
  scope.Begin();
  RemoveAll(scope, cut_, true);
  ShiftEventsFrom(scope, position_, length_);
  InsertInOrder(scope, replacements_, true);
  scope.Commit();
  return true;
}

bool InsertBlankAction::DoUndo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  RemoveAll(scope, replacements_, true);
  ShiftEventsFrom(scope, position_ + length_, -length_);
  places_.Restore(scope, true);
  scope.Commit();
  return true;
}
