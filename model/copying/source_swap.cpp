#include "model/copying/source_swap.h"

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

void SwapEventSource(EventEditScope& scope, Event* event, DatabaseObject* source) {
  Event* next = scope.Object().NextEvent(event);
  scope.Remove(event);
  event->SetSource(source);
  scope.SetKeepOrder(true);
  scope.Insert(event, next);
  scope.SetKeepOrder(false);
}
