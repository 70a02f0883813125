#pragma once
// New events for the walk's adding steps: an event of a kind that fits the
// owner (markers, Seq, Sound and parameter events in the arrangement,
// notes in note sequences, points in curves), in no list yet.

#include "model/events/event.h"
#include "tests/actions/walk/walk_context.h"

namespace tarvik_test {

Event* FreshEventFor(WalkContext& walk, Sequence& owner);
NoteEvent* FreshNote(WalkContext& walk, std::int64_t position);
PointEvent* FreshPoint(WalkContext& walk, std::int64_t position);

}  // namespace tarvik_test
