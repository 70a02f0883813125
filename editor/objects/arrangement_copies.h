#pragma once
// New arrangements made from an existing one: a copy of its tracks and
// events, named after it with " Copy", which the user names in its property
// dialog before it is placed directly after the source. A phantom copy
// keeps playing the source's sequences and sounds, a unique copy plays
// private copies of those kept inside the source, and a track copy keeps
// the tracks without any events. The copies are not undoable: their
// histories start empty.

#include "core/project_lock.h"

class Arrangement;

enum class ArrangementCopyKind { Unique, Phantom, Tracks };

// The unattached copy of the source, after the running plug-in states of
// its tracks were stored so that the copied tracks take them along.
Arrangement* MakeArrangementCopy(LockToken& token, Arrangement& source);

// Attaches the copy after the source in the source's parent and finishes
// it as the kind says.
void PlaceArrangementCopy(LockToken& token, Arrangement& source, Arrangement& copy, ArrangementCopyKind kind);
