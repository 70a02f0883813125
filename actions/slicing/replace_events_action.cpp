/*
 * Swaps events for their parts and back, each direction in one edit scope, and on destruction
 * deletes whichever side is not in the sequence.
 */
#include "actions/slicing/replace_events_action.h"

#include "actions/events/event_action_support.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

ReplaceEventsAction::~ReplaceEventsAction() {
  std::vector<Event*> owned;
  for (Entry& entry : entries_) {
    if (IsDone()) owned.push_back(entry.replaced);
    else owned.insert(owned.end(), entry.parts.begin(), entry.parts.end());
  }
  DeleteOwnedEvents(owned);
}

bool ReplaceEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  std::vector<Event*> replaced;
  for (Entry& entry : entries_) replaced.push_back(entry.replaced);
  // The places must be captured before the first removal, while the events are still linked.
  places_.Capture(owner, replaced);
  for (Event* e : replaced) RemoveReleasingSource(scope, e);
  for (Entry& entry : entries_) InsertInOrder(scope, entry.parts, true);
  scope.Commit();
  return true;
}

bool ReplaceEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // The parts leave first, so that Restore meets the list as it was right after the replaced
  // events were taken out.
  for (Entry& entry : entries_) RemoveAll(scope, entry.parts, true);
  places_.Restore(scope, true);
  scope.Commit();
  return true;
}
