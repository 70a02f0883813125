#pragma once
// Where the Device panel puts a mapping: on the track itself, on the top of
// its chain (an output), on a new effect track over it (a bus or a source
// of audio), or on the track its take lanes belong to.

#include "core/project_lock.h"

class DatabaseObject;
class Track;

// Assigns the mapping for the panel's track `track` as one undo step; with
// `thisTrack` the track takes it whatever it is. The result is the track
// that now sends to a bus no track returns yet (for the offer of a return
// track once the lock is free), else none. The caller holds the lock
// exclusively.
Track* AssignInspectorDevice(LockToken& token, Track& track, DatabaseObject& map, bool thisTrack);
