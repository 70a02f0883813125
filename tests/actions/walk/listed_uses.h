#pragma once
// The uses of objects that the project's event lists show: for each object,
// how many listed Param events name it as their parameter and how many
// listed Seq and Sound events play it. An object's own use count also holds
// the events that undo actions keep out of the lists, so it may be larger;
// with every history emptied the two agree.

#include <map>
#include <string>

#include "model/objects/database_object.h"

namespace tarvik_test {

using ListedUses = std::map<const DatabaseObject*, int>;

ListedUses CountListedUses(const DatabaseObject& root);

// The first object below root whose use count is below its listed uses, or
// with exact set differs from them, named; empty when none.
std::string FindUseCountBelowListed(const DatabaseObject& root, const ListedUses& listed, bool exact);

}  // namespace tarvik_test
