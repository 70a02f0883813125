#pragma once
// Merging a whole object tree (a project read from a file or a template)
// into an open project: devices, presets and parameters the target already
// has are shared instead of duplicated, the merged arrangements are
// re-pointed at them, and everything else moves into the target.

#include "core/project_lock.h"

class DatabaseObject;

struct MergeOptions {
  bool devicesAtEnd = false;    // moved device objects follow the target's own
  bool keepOnlyUsed = false;    // only devices that merged tracks or events use
  bool skipPortMaps = false;    // drop interface port mappings nothing uses
  bool skipPluginMaps = false;  // drop plug-in mappings nothing uses
};

// Leaves source empty (the caller deletes it).
void MergeObjectTree(LockToken& token, DatabaseObject& source, DatabaseObject& target, const MergeOptions& options);
