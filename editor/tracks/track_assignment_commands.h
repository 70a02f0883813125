#pragma once
// The commands that assign project objects to a track (input mapping,
// device mapping, preset) and pick the tracks of an effect chain that carry
// its fader and its meters. Each is one undo step of the track's
// arrangement, none when nothing changes. The caller holds the project lock
// exclusively. (The parameter is assigned by AssignTrackParameter,
// editor/tracks/parameter_tracks.h.)

#include "core/project_lock.h"

class DatabaseObject;
class Track;

// With `exclusive` and a mapping, the other tracks that use the mapping give
// it up.
void AssignTrackInput(LockToken& token, Track& track, DatabaseObject* map, bool exclusive);

// The mapping (or none) as one step. A mapping of another device definition
// re-maps the parameters of the track's child tracks: plug-in parameters are
// unassigned, level, pan and send stay, and every MIDI parameter takes the
// new definition's first parameter of the same kind and number (or none).
// A mapping with audio channels on a chain that has neither a fader nor a
// meter track makes the chain end both.
void AssignTrackDevice(LockToken& token, Track& track, DatabaseObject* map);

// Nothing when the preset is already the track's.
void AssignTrackPreset(LockToken& token, Track& track, DatabaseObject* preset);

// Makes `target` the fader (meter) track of the chain of `track`, taking
// over from the current one; nothing when it already is.
void SetFaderTrack(LockToken& token, Track& track, Track* target);
void SetMeterTrack(LockToken& token, Track& track, Track* target);

// The parameter of `definition` (pre-order below it) that takes the place of
// `old` after a change of device definition; none when none matches or for
// a plug-in parameter. Level, pan and send parameters are their own match.
const DatabaseObject* MatchingParameter(const DatabaseObject* definition, const DatabaseObject& old);
