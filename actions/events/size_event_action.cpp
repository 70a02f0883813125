#include "actions/events/size_event_action.h"

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

SizeEventAction::SizeEventAction(Event* event, std::int64_t newPosition, std::int64_t newLength)
    : event_(event),
      oldPosition_(event->position),
      oldLength_(event->length),
      newPosition_(newPosition),
      newLength_(newLength) {
  SetName(GetText(text_id::edit_SizeEvent));
}

bool SizeEventAction::DoRedo(LockToken& token, Sequence& owner) {
  Apply(token, owner, newPosition_, newLength_);
  return true;
}

bool SizeEventAction::DoUndo(LockToken& token, Sequence& owner) {
  Apply(token, owner, oldPosition_, oldLength_);
  return true;
}

void SizeEventAction::Apply(LockToken& token, Sequence& owner, std::int64_t position, std::int64_t length) {
  EventEditScope scope(token, owner);
  scope.Begin();
  if (newPosition_ == oldPosition_) {
    scope.SetLength(event_, length, true);
  } else {
    moved_.Remove(scope, {event_});
    event_->length = length;
    event_->position = position;
    moved_.Insert(scope, {event_});
  }
  scope.Commit();
}
