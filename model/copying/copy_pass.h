#pragma once
// Copies of object subtrees that keep their references inside the copied
// set: every pass has a number N; each copied object points at its copy
// through its copy link while both carry stamp N, so that the copies'
// RelinkAfterCopy can redirect references to objects copied in the same
// pass and leave references to everything else alone.

#include <cstdint>
#include <vector>

#include "core/project_lock.h"

class DatabaseObject;

// Advances the process-wide pass number and returns it.
std::int32_t BeginCopyPass();

// Copies the objects (with their subtrees when deep) in one pass. Each copy
// is attached below the copy of its nearest copied ancestor, or at the end
// of destination (before `before` when given); then every copy is relinked
// in pre-order. Returns the top-level copies in order. The sources' copy
// links are cleared at the end, so that no link outlives its pass.
std::vector<DatabaseObject*> CopyObjectTrees(LockToken& token, const std::vector<DatabaseObject*>& objects,
                                             bool deep, DatabaseObject& destination,
                                             DatabaseObject* before = nullptr);

// The copy made of object in the pass `stamp`, or null when object was not
// copied in that pass.
DatabaseObject* CopyMadeInPass(const DatabaseObject* object, std::int32_t stamp) noexcept;
