#pragma once
// What a new arrangement starts with: three track tags, a four-bar loop and
// punch range, a 4/4 tempo of 120 (tick-based arrangements), and a mixing
// structure built from the project's device mappings: a master output
// track, a "Master" group, a return track for each complete bus and the
// audio tracks, each sending to the buses. None of it is undoable: the
// arrangement's history is empty afterwards. The caller holds the project
// lock exclusively.

#include "core/project_lock.h"

class Arrangement;
class DatabaseObject;

inline constexpr int kBusTableSize = 99;

void CreateDefaultArrangementContent(LockToken& token, DatabaseObject& projectRoot, Arrangement& arrangement,
                                     int audioTracks, int busSendsPerTrack);
