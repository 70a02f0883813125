#pragma once
// New tracks for device mappings dropped on an editor: one track that plays
// a mapping (or takes it as its input, or runs it on an effect track of its
// chain), and the tracks of a whole folder of mappings under a group track
// named after the folder. Each is one undo step of the arrangement.

#include "core/project_lock.h"

class Arrangement;
class CompoundAction;
class DatabaseObject;
class Track;

// The mappings of a folder that get tracks: its child mappings that are not
// buses with audio output.
bool HasTrackMappings(const DatabaseObject& folder);

// What the steps of one mapping's new track made: the track and, when the
// mapping runs on an effect track of its chain, that effect track.
struct DeviceMapTrack {
  Track* track = nullptr;
  Track* effect = nullptr;
};

// Appends the steps of a new track for the mapping to the compound (under
// the group when given; an audio output mapping's track goes under the
// master track). An input mapping moves to the new track from the others
// unless the drop copies it.
DeviceMapTrack AppendDeviceMapTrack(LockToken& token, Arrangement& arrangement, CompoundAction& compound,
                                    DatabaseObject& map, Track* group, bool copy);

// One step "New '<mapping>' track"; the track becomes the focus track. The
// result is the track that sends to a bus no track returns yet (for the
// offer of a return track), else none.
Track* NewDeviceMapTrack(LockToken& token, Arrangement& arrangement, DatabaseObject& map, bool copy);

// One step "New tracks from '<folder>' folder": a track for each of its
// mappings in order (below a group track named after the folder when there
// are two or more and the first is no audio output mapping); the first
// mapping's track becomes the focus track. Nothing without mappings.
void NewFolderTracks(LockToken& token, Arrangement& arrangement, DatabaseObject& folder, bool copy);
