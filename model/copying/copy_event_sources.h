#pragma once
// Re-points events that come from another project at the target project:
// parameter events at the matching parameter (none without a match), Seq
// and Sound events at copies of the sources they play, made once per
// source and attached at the end of placeUnder.

#include <vector>

#include "core/project_lock.h"

class DatabaseObject;
struct Event;

// The events are consumed; returns the new source copies in order, for the
// caller's edit action to own.
std::vector<DatabaseObject*> CopyEventSources(DatabaseObject& targetProject, LockToken& token,
                                              DatabaseObject& placeUnder, std::vector<Event*> events);
