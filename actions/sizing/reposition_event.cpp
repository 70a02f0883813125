/*
 * Changes an event's fields only while it is out of its sequence, then links it back at its old
 * place or a new one.
 */
#include "actions/sizing/reposition_event.h"

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

void ReplaceInPlace(EventEditScope& scope, Event* event, const std::function<void()>& change) {
  // Read before the removal, while the event still has its place in the list.
  Event* follower = scope.Object().NextEvent(event);
  scope.Remove(event);
  change();
  scope.SetKeepOrder(true);
  scope.Insert(event, follower);
  scope.SetKeepOrder(false);
}

void EventReplacement::Apply(EventEditScope& scope, Event* event, bool samePosition,
                             const std::function<void()>& change) {
  if (samePosition) {
    ReplaceInPlace(scope, event, change);
    return;
  }
  moved_.Remove(scope, {event});
  change();
  moved_.Insert(scope, {event});
}
