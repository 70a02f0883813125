#pragma once
// The commands that change the structure of an arrangement's tracks:
// effect tracks inserted into a chain and moved inside it, tracks and
// chains deleted, tracks moved among their siblings or under another track.
// Each is one undo step; the fader and meters of a chain move along so that
// they stay at the top of its processing part. The caller holds the project
// lock exclusively.

#include "core/project_lock.h"

class CompoundAction;
class DatabaseObject;
class Track;

// A new effect track playing through `map` (an empty one without) as the
// new parent of `track`, named "Insert '<map>' on '<track>' track"; with
// `focus` it becomes the focus track. None without an arrangement.
Track* InsertEffectTrack(LockToken& token, DatabaseObject* map, Track& track, bool focus);

// Deletes the track as one step: with `withChildTracks`, or when the track
// has collapsed or hidden child tracks and not `thisTrackOnly`, the whole
// group ("Delete track group", a chain end replaced by its chain top); an
// effect or bounce track alone, its chain child taking over its fader and
// meters; a chain end with the whole chain above it ("Delete track"). A
// track of the master output chain goes only when it is a parameter track
// or an effect track.
void DeleteTrack(LockToken& token, Track& track, bool thisTrackOnly, bool withChildTracks);

// The track's parameter tracks, then the track, each deleted at once and
// appended to the compound (kept as done steps without one).
void DeleteTrackWithParameterTracks(LockToken& token, Track& track, CompoundAction* compound);

// (Named apart from Arrangement::MoveTrack, the model's own move, which is
// no undo step.)
namespace track_commands {
// Moves the chain top of the track `steps` places among its siblings (up
// when negative), with its subtree; nothing for the first child moving up
// or the last moving down.
void MoveTrack(LockToken& token, Track& track, int steps);
}  // namespace track_commands

// Moves the track (with its subtree) to the end of `newParent`'s subtree,
// one level below it; nothing when `newParent` is the track or inside it.
void MoveTrackUnder(LockToken& token, Track& track, Track& newParent);

// Moves an effect track `steps` places down its chain (up when negative).
void MoveEffectTrackBy(LockToken& token, Track& track, int steps);
// Takes the effect track out of its chain and makes it the new parent of
// `destination`, as "Move effect track"; nothing unless the track has a
// chain child that is not the destination.
void MoveEffectTrack(LockToken& token, Track& track, Track& destination);
