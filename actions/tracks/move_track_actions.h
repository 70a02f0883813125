#pragma once
// Actions that change where tracks stand and at which level, without
// adding or removing any: moving a track (or its block with the subtree),
// moving an effect track onto another track, and moving a group's child
// tracks out of it. They own no tracks.

#include <utility>
#include <vector>

#include "actions/edit_action.h"

class Arrangement;
class Track;

class MoveTrackAction : public EditAction {
 public:
  // An insertion point inside the moved block leaves the block in place:
  // only the levels change.
  MoveTrackAction(Track* track, Track* before, int levelChange, bool withChildren);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void Move(LockToken& token, Arrangement& arrangement, Track* before, const std::vector<int>& levels);
  std::vector<Track*> block_;  // the track, then the descendants moving with it
  Track* oldBefore_ = nullptr;
  Track* newBefore_;
  int levelChange_;
  std::vector<int> levelsBefore_;  // of block_, taken by the last redo
};

// The effect track stops processing its chain child and becomes the parent
// of the target, taking its parameter tracks along; the chain child takes
// the effect track's old place in the tree.
class MoveEffectTrackAction : public EditAction {
 public:
  // The effect track processes exactly one non-parameter child track.
  MoveEffectTrackAction(LockToken& token, Track* effectTrack, Track* target);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Entry {
    Track* track;
    Track* before;
    int level;
  };
  std::vector<Entry> entries_;  // the effect track, then its parameter tracks
  Track* chainChild_ = nullptr;
  int chainChildLevel_ = 0;
  Track* target_;
  int targetLevel_ = 0;
  std::vector<std::pair<Track*, int>> levelsBefore_;  // of every track, taken by the last redo
};

// Moves the children after the group's leading parameter tracks up to the
// level of the group's chain top.
class MoveChildTracksOutOfGroupAction : public EditAction {
 public:
  explicit MoveChildTracksOutOfGroupAction(Track* group);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void Shift(LockToken& token, Sequence& owner, int delta);
  int levelChange_ = 0;
  Track* first_ = nullptr;
  Track* end_ = nullptr;
};
