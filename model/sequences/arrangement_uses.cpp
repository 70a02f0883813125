/*
 * Walks the project's arrangements and takes out the events of the given kind that refer to one
 * object, until the object's use count is zero. Each visited arrangement is edited in its own
 * EventEditScope; only where something was removed is the undo position reset and the history's
 * Changed signal emitted.
 */
#include "model/sequences/arrangement_uses.h"

#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {

// Null for an event of another kind or without a reference, which never equals the object sought.
DatabaseObject* ReferenceOf(const Event* e, EventKind kind) {
  if (e->Kind() != kind) return nullptr;
  if (e->IsParam()) return static_cast<const ParamEvent*>(e)->GetParameter();
  return e->IsSource() ? e->GetSource() : nullptr;
}

// Removes the uses from one arrangement; true when any event went.
bool RemoveUsesIn(LockToken& token, Sequence& arrangement, DatabaseObject& used, EventKind kind) {
  bool removed = false;
  EventEditScope scope(token, arrangement);
  scope.Begin();
  Event* e = arrangement.FirstEvent();
  while (e != nullptr && used.GetUseCount() != 0) {
    // Read first, since e may be freed below.
    Event* next = arrangement.NextEvent(e);
    if (ReferenceOf(e, kind) == &used) {
      if (!arrangement.History().Empty()) arrangement.History().Clear();
      scope.Remove(e);
      Event::Delete(e, true);
      removed = true;
    }
    e = next;
  }
  scope.Commit();
  return removed;
}

}  // namespace

void RemoveUsesFromArrangements(LockToken& token, DatabaseObject* projectRoot, DatabaseObject& used, EventKind kind) {
  if (projectRoot == nullptr) return;
  for (DatabaseObject* a = projectRoot->FindFirst(ObjectType::Arrangement); a != nullptr && used.GetUseCount() != 0;
       a = DatabaseObject::FindNext(projectRoot, a)) {
    auto& arrangement = static_cast<Sequence&>(*a);
    // An arrangement without uses keeps its history and its undo position.
    if (!RemoveUsesIn(token, arrangement, used, kind)) continue;
    arrangement.History().ResetFirstUndone();
    arrangement.History().Changed.Emit();
  }
}
