#pragma once
// Actions that put copies of tracks, with clones of the events on them,
// into an arrangement: duplicating tracks of the same arrangement and
// inserting tracks from a track clip (possibly of another project). The
// action owns the copies and the clones while it is not done.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/brought_in_sources.h"

class Arrangement;
class ObjectClipboard;
class Track;
struct Event;

class CopiedTracksAction : public EditAction {
 public:
  ~CopiedTracksAction() override;
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Track*>& Copies() const noexcept { return copies_; }
  const std::vector<Event*>& Clones() const noexcept { return clones_; }

 protected:
  explicit CopiedTracksAction(Track* before) : before_(before) {}
  // Names the step by the number of copies and renumbers the clones'
  // bundles against the arrangement.
  void Finish(LockToken& token, Arrangement& arrangement, std::uint32_t oneName, std::uint32_t manyName);

  std::vector<Event*> clones_;
  std::vector<Track*> copies_;
  Track* before_;
  BroughtInSources sources_;
};

// Copies of a track (with its subtree when asked or when it is collapsed or
// hidden) before the insertion point; the copies take no input mapping.
class DuplicateTrackAction : public CopiedTracksAction {
 public:
  DuplicateTrackAction(LockToken& token, Track* track, Track* before, int levelChange, bool withChildren);
};

// Copies of the tracks of a track clip. The first keepTags copies keep
// their tags; the other non-parameter copies take the arrangement's current
// tag mask. From another project, mappings, presets and parameters are
// replaced by the target's matching objects (none without a match) and the
// sources the clones play are copied in.
class InsertTrackAction : public CopiedTracksAction {
 public:
  InsertTrackAction(LockToken& token, const ObjectClipboard& clip, Arrangement& arrangement, Track* before,
                    int levelChange, int keepTags = 0);
};
