#pragma once
// Actions that add one new track to an arrangement: a plain new track, a
// new parent above an existing track (an effect track when it carries a
// device), and a new group over a range of tracks. Each owns its new track
// while it is not done.

#include "actions/edit_action.h"

class Arrangement;
class DatabaseObject;
class Track;

// The base of the three: the new track, owned while the action is undone.
class AddedTrackAction : public EditAction {
 public:
  ~AddedTrackAction() override;
  Track* NewTrack() const noexcept { return track_; }

 protected:
  explicit AddedTrackAction(Track* track) : track_(track) {}
  Track* track_;
};

class NewTrackAction : public AddedTrackAction {
 public:
  // The track is new and filled by the caller.
  NewTrackAction(Track* track, Track* before);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* before_;
};

// The new track takes the child's place and the child (with its subtree)
// moves one level down below it.
class NewParentTrackAction : public AddedTrackAction {
 public:
  // The caller has set the new track's properties and its level (the
  // child's level).
  NewParentTrackAction(LockToken& token, Track* track, Track* child);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;
  Track* Child() const noexcept { return child_; }

 private:
  Track* child_;
};

// A new "<Insert FX>" track playing through the mapping, above the child.
class NewEffectTrackAction : public NewParentTrackAction {
 public:
  NewEffectTrackAction(LockToken& token, Arrangement& arrangement, DatabaseObject* deviceMap, Track* child);
};

class MoveToNewGroupAction : public AddedTrackAction {
 public:
  // The range widens to the top of the first track's effect chain and to
  // the deepest last descendant of the last track.
  MoveToNewGroupAction(LockToken& token, Track* group, Track* first, Track* last);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void ShiftRange(LockToken& token, Arrangement& arrangement, int delta);
  Track* first_;
  Track* last_;
};
