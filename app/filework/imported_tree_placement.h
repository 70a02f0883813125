#pragma once
// Putting an imported tree where the user wanted it: a container root (a
// project, or the folder of a MIDI file or patch script) hands its children
// over, any other root goes in itself; each placed object is marked
// selected in the view that asked for the import.

#include "core/files/file_status.h"
#include "core/project_lock.h"

class DatabaseObject;

// Attaches at the end of parent; the root is deleted when it handed its
// children over. view may be null.
void PlaceImportedTree(LockToken& token, DatabaseObject& root, FileStatus status, DatabaseObject& parent,
                       const void* view);

// Deletes the device mappings of the imported tree that stand for nothing
// (not a plug-in, ReWire device or bus, no MIDI port, no audio interface,
// no children) and dissolves the folders (other than the root) that this
// empties.
void RemoveUnusedDeviceMaps(LockToken& token, DatabaseObject& root);
