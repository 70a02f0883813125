/*
 * Changes an event's track or its source while the event is unlinked from its owner, then links it
 * back where it stood. Both actions hold an old and a new state and send one of them through
 * Apply, which hands the actual change to Replace. Sources are held by watched reference and by
 * id, so a take whose object has gone can be looked up again.
 */
#include "actions/properties/event_placement_actions.h"

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {

// Takes the event out of the list, lets the change happen and links it
// again directly before the event that followed it.
template <class Change>
void Replace(LockToken& token, Sequence& owner, Event* event, Change change) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // The follower has to be read before the removal, as the event has no neighbours once unlinked.
  // It is null for the last event.
  Event* following = owner.NextEvent(event);
  scope.Remove(event);
  change();
  // Keep-order applies to this one insert, so the event returns directly before its old follower
  // even among events of equal position.
  scope.SetKeepOrder(true);
  scope.Insert(event, following);
  scope.SetKeepOrder(false);
  scope.Commit();
}

// Climbs to the root of the object's tree; an object without a parent is its own top.
DatabaseObject* TopOf(DatabaseObject& object) {
  DatabaseObject* top = &object;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return top;
}

}  // namespace

MoveEventToTrackAction::MoveEventToTrackAction(Event* event, TrackEventList* track)
    : event_(event), oldTrack_(event->HasTrack() ? event->GetTrack() : nullptr), newTrack_(track) {
  SetName(L"Move event to another track");
}

bool MoveEventToTrackAction::DoRedo(LockToken& token, Sequence& owner) {
  Apply(token, owner, newTrack_);
  return true;
}

bool MoveEventToTrackAction::DoUndo(LockToken& token, Sequence& owner) {
  Apply(token, owner, oldTrack_);
  return true;
}

void MoveEventToTrackAction::Apply(LockToken& token, Sequence& owner, TrackEventList* track) {
  Replace(token, owner, event_, [&] {
    // An event without a track is still unlinked and relinked, but its track stays unset. The null
    // oldTrack_ recorded for such an event is therefore never written.
    if (event_->HasTrack()) event_->SetTrack(track);
  });
}

SetCompositeTakeAction::SetCompositeTakeAction(SourceEvent* event, DatabaseObject* take, std::int64_t takeOffset,
                                               std::wstring takeName)
    : event_(event) {
  SetName(L"Set composite take");
  new_.source.Set(take);
  // Id 0 stands for having no take, which Apply must tell apart from a take whose watched object
  // has gone.
  new_.id = take != nullptr ? static_cast<std::uint32_t>(take->GetId()) : 0;
  new_.offset = takeOffset;
  new_.name = std::move(takeName);
  DatabaseObject* current = event->Source();
  old_.source.Set(current);
  old_.id = current != nullptr ? static_cast<std::uint32_t>(current->GetId()) : 0;
  old_.offset = event->sourceOffset;
  old_.name = event->name != nullptr ? event->name : L"";
}

bool SetCompositeTakeAction::DoRedo(LockToken& token, Sequence& owner) {
  Apply(token, owner, new_);
  return true;
}

bool SetCompositeTakeAction::DoUndo(LockToken& token, Sequence& owner) {
  Apply(token, owner, old_);
  return true;
}

// The take is not const because a source found again by id is stored in it for later steps.
void SetCompositeTakeAction::Apply(LockToken& token, Sequence& owner, Take& take) {
  Replace(token, owner, event_, [&] {
    // An empty reference with a nonzero id means the object was deleted since it was recorded. The
    // whole tree above the owner is searched for an object with that id, among sounds for a Sound
    // event and among sequences otherwise. If none is found, the event's source is set to null.
    if (take.source.Get() == nullptr && take.id != 0) {
      DatabaseObject* top = TopOf(owner);
      const auto id = static_cast<std::int32_t>(take.id);
      DatabaseObject* found =
          event_->IsSound() ? top->FindSoundById(id) : static_cast<DatabaseObject*>(top->FindSequenceById(id));
      take.source.Set(found);
    }
    event_->SetSource(static_cast<DatabaseObject*>(take.source.Get()));
    event_->sourceOffset = take.offset;
    event_->SetName(take.name.c_str());
  });
}
