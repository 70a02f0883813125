#pragma once
// Actions that take tracks out of an arrangement with the events on them:
// one track (its child tracks stay and move up a level) or a track with its
// whole subtree. Sequences and sounds that only the removed events played
// leave the project with them. The action owns the removed tracks and
// events while it is done.

#include <vector>

#include "actions/events/event_places.h"
#include "actions/object_list_action.h"

class Arrangement;
class Track;
struct Event;

class RemovedTracksAction : public ObjectListAction {
 public:
  ~RemovedTracksAction() override;
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Track*>& RemovedTracks() const noexcept { return tracks_; }
  const std::vector<Event*>& RemovedEvents() const noexcept { return events_; }

 protected:
  RemovedTracksAction() = default;

  std::vector<Event*> events_;
  EventPlaces places_;  // where the events stood, for undo
  std::vector<Track*> tracks_;
  Track* before_ = nullptr;
  int descendantsMovingUp_ = 0;
  Track* focus_ = nullptr;  // the arrangement's focus track before the last redo
};

// Removes the track alone.
class DeleteTrackAction : public RemovedTracksAction {
 public:
  DeleteTrackAction(LockToken& token, Track* track);
};

class CutTrackAction : public DeleteTrackAction {
 public:
  CutTrackAction(LockToken& token, Track* track);
};

// Removes the track and its subtree.
class DeleteTrackGroupAction : public RemovedTracksAction {
 public:
  DeleteTrackGroupAction(LockToken& token, Track* track);
};

class CutTrackGroupAction : public DeleteTrackGroupAction {
 public:
  CutTrackGroupAction(LockToken& token, Track* track);
};
