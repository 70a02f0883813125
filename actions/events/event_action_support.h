#pragma once
// Steps shared by the event actions: collecting the selection, removing
// and inserting events with the upkeep of their private sources, shifting
// the tail of a list, freeing owned events and batching list changes.

#include <cstdint>
#include <vector>

#include "core/project_lock.h"

struct Event;
class EventEditScope;
class Sequence;

// The events whose selected flag is set, in list order; none at all when
// the owner counts no selected event.
std::vector<Event*> CollectSelectedEvents(const Sequence& owner);

// A Seq or Sound event whose source lies directly under the owner and has
// no children of its own: the event may release it when it leaves the list.
bool HasPrivateSource(const Event* event, const Sequence& owner);

// Removes the event; a private source is released and its id remembered.
void RemoveReleasingSource(EventEditScope& scope, Event* event);
// Points an event with a remembered source id at that source again (when
// it is still found under the owner), then inserts it.
void InsertResolvingSource(EventEditScope& scope, Event* event, Event* hint);

// Inserts the events in order, each with the previously inserted one as
// the position hint.
void InsertInOrder(EventEditScope& scope, const std::vector<Event*>& events, bool resolveSources);
void RemoveAll(EventEditScope& scope, const std::vector<Event*>& events, bool releaseSources);

// Deselects every event of the owner, then selects those of the given
// events that are in its list (a selection change, not an undo step).
void SelectOnly(LockToken& token, Sequence& owner, const std::vector<Event*>& events);

// Moves every event from the first one at or after `from` by delta:
// removed, shifted and re-inserted in their order.
void ShiftEventsFrom(EventEditScope& scope, std::int64_t from, std::int64_t delta);

// Frees events that an action owns, under the exclusive project lock, each
// dropping its source or parameter reference; empties the vector.
void DeleteOwnedEvents(std::vector<Event*>& events);
void DeleteOwnedEvent(Event*& event);

// A database object that an action holds out of the tree: detached, told
// it is going and destroyed with its subtree (the caller holds the lock).
class DatabaseObject;
void DestroyHeldObject(LockToken& token, DatabaseObject* object);

// Where a child stands among its siblings, kept across its absence: the id
// of the sibling after it (0 when it is the last), and that sibling again
// (none when it is no longer a child of the parent).
std::int32_t SiblingIdAfter(const DatabaseObject& child);
DatabaseObject* FindChildById(DatabaseObject& parent, std::int32_t id);

// Sequence::BeginChange .. EndChange around a block, so that listeners hear
// of many list changes once.
class ChangeBatch {
 public:
  ChangeBatch(LockToken& token, Sequence& owner);
  ~ChangeBatch();
  ChangeBatch(const ChangeBatch&) = delete;
  ChangeBatch& operator=(const ChangeBatch&) = delete;

 private:
  LockToken& token_;
  Sequence& owner_;
};
