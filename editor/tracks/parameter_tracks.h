#pragma once
// Automation tracks for device parameters: the parameter track of one
// parameter below the track that owns the device, made on first request
// with a curve sequence covering the arrangement.

#include <memory>

#include "core/project_lock.h"

class DatabaseObject;
class NewTrackAction;
class Track;

// The parameter track of `parameter` under the track that hosts it: for a
// level, pan or send parameter the first track up the parents that plays
// audio (a device map without audio channels on the way, or the master
// track, hosts nothing); for any other parameter the first track up the
// parents with a device map. An existing parameter track of the parameter
// is returned as it is; otherwise a new one goes after the host's last
// parameter track (or first below the host), as one undo step "New
// parameter track" that also gives it a curve from 0 to the arrangement's
// end. None without a host. `created` tells whether a track was made.
Track* NewParameterTrack(LockToken& token, Track& track, DatabaseObject* parameter, bool* created = nullptr);

// An action that inserts a new track before `before` (at the end without).
std::unique_ptr<NewTrackAction> MakeNewTrackAction(Track* track, Track* before);

// Assigns a parameter to a track as an undo step, unless it already has it.
void AssignTrackParameter(LockToken& token, Track& track, DatabaseObject* parameter);
