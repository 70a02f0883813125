#pragma once
// Taking events out of an owner's list: the selection (of the owner or of
// one track), a given list or one event. Private sources that no event
// uses any more leave the tree with them. The action owns the removed
// events while it is done.

#include <vector>

#include "actions/events/event_places.h"
#include "actions/object_list_action.h"

class TrackEventList;

class DeleteEventsAction : public ObjectListAction {
 public:
  // The selected events of the track's own list (in that list's order), or
  // with no track those of the owner's list.
  static std::unique_ptr<DeleteEventsAction> FromSelection(LockToken& token, Sequence& owner, TrackEventList* track);
  static std::unique_ptr<DeleteEventsAction> FromList(Sequence& owner, std::vector<Event*> events);
  static std::unique_ptr<DeleteEventsAction> FromEvent(Event* event);
  ~DeleteEventsAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Event*>& Events() const noexcept { return events_; }

 protected:
  DeleteEventsAction(std::vector<Event*> events, bool collectReferences);

 private:
  std::vector<Event*> events_;
  EventPlaces places_;
};

// The removal step of the editor's cut command, which has copied the
// selected events to the clipboard before.
class CutSelectedEventsAction : public DeleteEventsAction {
 public:
  CutSelectedEventsAction(LockToken& token, Sequence& owner);
};
