#pragma once
// Steps shared by the track actions: the owner check, structure batches,
// taking a track out while keeping its plug-in state, freeing the tracks
// an action owns, and walks over subtrees by level.

#include <string>
#include <vector>

#include "core/project_lock.h"

class Arrangement;
class Sequence;
class Track;

// The owner as an arrangement; none for any other kind of owner.
Arrangement* AsArrangement(Sequence& owner) noexcept;

// Holds structure rebuilds back while many tracks change, then rebuilds
// once. A batch inside a batch leaves the rebuild to the outer one.
class StructureBatch {
 public:
  StructureBatch(LockToken& token, Arrangement& arrangement);
  ~StructureBatch();
  StructureBatch(const StructureBatch&) = delete;
  StructureBatch& operator=(const StructureBatch&) = delete;

 private:
  LockToken& token_;
  Arrangement& arrangement_;
  bool outer_;
};

// Stores the running instance state of a plug-in or ReWire track in its
// preset (nothing for other tracks or without a loader).
void StoreRunningInstanceState(LockToken& token, Track& track);
// Takes a track out of its arrangement, its instance state stored first so
// that putting it back finds it.
void TakeTrackOut(LockToken& token, Arrangement& arrangement, Track& track);

// Frees tracks an action owns (taking each out of an arrangement it still
// belongs to), under the exclusive project lock; empties the vector.
void DestroyOwnedTracks(std::vector<Track*>& tracks);

// Whether an action asked for the track alone also takes its subtree: the
// subtree is used when asked, when the children are collapsed or hidden,
// or when the track itself is hidden.
bool UsesSubtree(const Track& track, bool withChildren) noexcept;
// The tracks after the track in the list that are deeper than it.
std::vector<Track*> FollowingDescendants(const Arrangement& arrangement, const Track& track);
// Adds delta to the level of every track after `after` while it is deeper
// than the level given (levels compared before each change).
void ShiftDeeperFollowers(LockToken& token, const Arrangement& arrangement, const Track& after, int deeperThan,
                          int delta);
// The track and every track after it deeper than its level, shifted.
void ShiftWithDeeperFollowers(LockToken& token, const Arrangement& arrangement, Track& track, int delta);

// "Disable <what>" when the switch is on, else "Enable <what>".
std::wstring SwitchActionName(bool isOn, const wchar_t* what);
