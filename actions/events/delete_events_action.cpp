/*
 * A list of events, fixed at construction, is taken out of its owner and put back by undo. Redo
 * records the places before anything is removed, and undo restores kept objects before the events
 * that may refer to them. Both run inside a change batch that outlives the edit scope.
 */
#include "actions/events/delete_events_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/events/track_event_list.h"
#include "model/sequences/sequence.h"

namespace {

bool IsArrangement(const Sequence& owner) { return owner.GetType() == ObjectType::Arrangement; }

// With a track, its own list is walked, but the shortcut for an empty selection still asks the
// owner's count.
std::vector<Event*> SelectedOn(const Sequence& owner, const TrackEventList* track) {
  if (track == nullptr) return CollectSelectedEvents(owner);
  std::vector<Event*> events;
  if (owner.GetSelectedEventCount() == 0) return events;
  for (Event* e = track->events.First(); e != nullptr; e = track->events.Next(e))
    if (e->IsSelected()) events.push_back(e);
  return events;
}

}  // namespace

DeleteEventsAction::DeleteEventsAction(std::vector<Event*> events, bool collectReferences)
    : events_(std::move(events)) {
  SetName(GetText(text_id::edit_DeleteEvents));
  // Passes the member, because the parameter has already been moved from.
  if (collectReferences) CollectReferences(events_);
}

std::unique_ptr<DeleteEventsAction> DeleteEventsAction::FromSelection(LockToken&, Sequence& owner,
                                                                      TrackEventList* track) {
  return std::unique_ptr<DeleteEventsAction>(new DeleteEventsAction(SelectedOn(owner, track), IsArrangement(owner)));
}

std::unique_ptr<DeleteEventsAction> DeleteEventsAction::FromList(Sequence& owner, std::vector<Event*> events) {
  return std::unique_ptr<DeleteEventsAction>(new DeleteEventsAction(std::move(events), IsArrangement(owner)));
}

std::unique_ptr<DeleteEventsAction> DeleteEventsAction::FromEvent(Event* event) {
  std::unique_ptr<DeleteEventsAction> action(new DeleteEventsAction({event}, true));
  action->SetName(GetText(text_id::edit_DeleteEvent));
  return action;
}

// While the step is done the events are out of the list and belong to this action; otherwise the
// list holds them and they must not be freed here.
DeleteEventsAction::~DeleteEventsAction() {
  if (IsDone()) DeleteOwnedEvents(events_);
}

bool DeleteEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  // Capture finds the events by walking the owner's list, so it has to run while they are still
  // linked.
  places_.Capture(owner, events_);
  EventEditScope scope(token, owner);
  scope.Begin();
  TakeReferencedEvents(scope);
  RemoveAll(scope, events_, true);
  scope.Commit();
  return true;
}

bool DeleteEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  // The sources must be back under the owner before Restore relinks the events, since a source is
  // looked up again by its remembered id.
  RestoreKeptObjects(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  places_.Restore(scope, true);
  scope.Commit();
  return true;
}

CutSelectedEventsAction::CutSelectedEventsAction(LockToken&, Sequence& owner)
    : DeleteEventsAction(CollectSelectedEvents(owner), owner.GetType() == ObjectType::Arrangement) {
  SetName(GetText(text_id::edit_CutSelectedEvents));
}
