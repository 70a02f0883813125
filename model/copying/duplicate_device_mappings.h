#pragma once
// One more instance of a device: copies of every mapping of the instance
// that a mapping (or the last mapping of a folder) belongs to, numbered
// with the next free index of that kind of device. Bus copies go right
// after the last mapping of the instance; other copies get a folder of
// their own after the instance's folder.

#include "core/project_lock.h"

class DatabaseObject;

// The new folder, or for a bus the first new mapping; null when the object
// names no mapping with an index.
DatabaseObject* DuplicateDeviceMappings(LockToken& token, DatabaseObject* object);
