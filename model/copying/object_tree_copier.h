#pragma once
// Copying the objects of a whole tree (a project read from a file, a
// template) into another tree, with their references remapped to the
// target and device definitions and mappings matched against the target's.
// The four options are MergeOptions in their order; the source is left
// empty and its root is the caller's to discard.

#include "model/copying/merge_object_tree.h"

inline void ObjectTreeCopier(LockToken& token, DatabaseObject& source, DatabaseObject& target,
                             const MergeOptions& options) {
  MergeObjectTree(token, source, target, options);
}
