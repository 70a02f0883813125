/*
 * These helpers carry the list edits that several event actions share. Removal and insertion work
 * through a scope the caller has opened, whereas SelectOnly opens and commits its own. Releasing a
 * private source on removal pairs with relinking it before insertion. The delete helpers take the
 * exclusive project lock themselves, and the sibling helpers turn a child's place into an id and
 * back.
 */
#include "actions/events/event_action_support.h"

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

std::vector<Event*> CollectSelectedEvents(const Sequence& owner) {
  std::vector<Event*> events;
  if (owner.GetSelectedEventCount() == 0) return events;
  for (Event* e = owner.FirstEvent(); e != nullptr; e = owner.NextEvent(e))
    if (e->IsSelected()) events.push_back(e);
  return events;
}

bool HasPrivateSource(const Event* event, const Sequence& owner) {
  if (!event->IsSource()) return false;
  const DatabaseObject* source = static_cast<const SourceEvent*>(event)->Source();
  return source != nullptr && source->GetChildCount() == 0 && source->GetParent() == &owner;
}

void RemoveReleasingSource(EventEditScope& scope, Event* event) {
  scope.Remove(event);
  // The scope's object is the owner, so a source deeper in the tree, or one with children, stays
  // attached to the event.
  if (!HasPrivateSource(event, scope.Object())) return;
  auto* user = static_cast<SourceEvent*>(event);
  // The id is read while the source is still attached; it is what a later RelinkSource has to go
  // by.
  user->DetachSource(static_cast<std::uint32_t>(user->Source()->GetId()));
}

void InsertResolvingSource(EventEditScope& scope, Event* event, Event* hint) {
  scope.RelinkSource(event);
  scope.Insert(event, hint);
}

void InsertInOrder(EventEditScope& scope, const std::vector<Event*>& events, bool resolveSources) {
  Event* previous = nullptr;
  for (Event* e : events) {
    if (resolveSources) InsertResolvingSource(scope, e, previous);
    else scope.Insert(e, previous);
    previous = e;
  }
}

void RemoveAll(EventEditScope& scope, const std::vector<Event*>& events, bool releaseSources) {
  for (Event* e : events) {
    // An event that is already out of the list is skipped, so the set may include events an
    // earlier step removed.
    if (!e->ownerLink.IsLinked()) continue;
    if (releaseSources) RemoveReleasingSource(scope, e);
    else scope.Remove(e);
  }
}

void SelectOnly(LockToken& token, Sequence& owner, const std::vector<Event*>& events) {
  EventEditScope scope(token, owner);
  scope.Begin();
  scope.DeselectAll();
  for (Event* e : events)
    if (e->ownerLink.IsLinked() && !e->IsSelected()) scope.SetSelected(e, true);
  scope.Commit();
}

void ShiftEventsFrom(EventEditScope& scope, std::int64_t from, std::int64_t delta) {
  // The whole tail is gathered before the first removal, and positions change only while the
  // events are unlinked, so the list never holds an event out of order. With from 480 and delta
  // 120, events at 480 and 600 go to 600 and 720, while one at 479 stays.
  std::vector<Event*> tail = CollectEventsFrom(scope, from);
  for (Event* e : tail) scope.Remove(e);
  for (Event* e : tail) e->position += delta;
  InsertInOrder(scope, tail, false);
}

void DeleteOwnedEvents(std::vector<Event*>& events) {
  if (events.empty()) return;
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  for (Event* e : events) Event::Delete(e, true);
  // Emptying the vector keeps a second call from freeing the same events again.
  events.clear();
}

void DeleteOwnedEvent(Event*& event) {
  if (event == nullptr) return;
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  Event::Delete(event, true);
  event = nullptr;
}

void DestroyHeldObject(LockToken& token, DatabaseObject* object) {
  if (object != nullptr) object->Delete(token);
}

std::int32_t SiblingIdAfter(const DatabaseObject& child) {
  const DatabaseObject* next = child.NextSibling();
  return next != nullptr ? next->GetId() : 0;
}

DatabaseObject* FindChildById(DatabaseObject& parent, std::int32_t id) {
  // None is returned both for a child that was last and for a sibling that has gone, so callers
  // cannot tell the two apart.
  if (id == 0) return nullptr;
  for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetId() == id) return c;
  return nullptr;
}

ChangeBatch::ChangeBatch(LockToken& token, Sequence& owner) : token_(token), owner_(owner) { owner_.BeginChange(); }

// Declare the batch before an EventEditScope in the same block: locals are destroyed in reverse
// order, so the scope finishes before the batch ends.
ChangeBatch::~ChangeBatch() { owner_.EndChange(token_); }
