#pragma once
// What must hold in every state the walk reaches: every event list (owner
// and track lists) is in position order, no end position is negative and
// no use count is below the uses the event lists show.

#include <string>

#include "model/objects/database_object.h"

namespace tarvik_test {

// The first broken rule below root, named; empty when all hold.
std::string FindBrokenInvariant(const DatabaseObject& root);

}  // namespace tarvik_test
