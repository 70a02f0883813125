#pragma once
// The project the undo walk starts from, made from the walk's seed: tracks
// (a group among them), device objects, tempo events and markers, note
// sequences and a curve played by Seq events, 16-bit sounds (one longer
// than a sample block, with silent stretches) played by Sound events, and
// parameter events; positions on a coarse grid so that many coincide, a
// random share of every list selected.

#include "tests/actions/walk/walk_context.h"

namespace tarvik_test {

void BuildWalkProject(WalkContext& walk);

}  // namespace tarvik_test
