/*
 * Wraps a derived action's Write in one edit scope, passing true on redo and false on undo, so
 * Write must itself report the events it changes but needs no Begin or Commit.
 */
#include "actions/properties/event_field_action.h"

#include "model/events/event_edit_scope.h"

bool EventFieldAction::DoRedo(LockToken& token, Sequence& owner) {
  Step(token, owner, true);
  return true;
}

bool EventFieldAction::DoUndo(LockToken& token, Sequence& owner) {
  Step(token, owner, false);
  return true;
}

void EventFieldAction::Step(LockToken& token, Sequence& owner, bool newValues) {
  EventEditScope scope(token, owner);
  scope.Begin();
  Write(scope, newValues);
  scope.Commit();
}
