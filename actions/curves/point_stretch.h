#pragma once
// The step shared by the curve pen and eraser: the Point events of the
// stretch that a step at x adds to the touched range are taken out of the
// list and kept in position order, and the range grows.

#include <cstdint>
#include <vector>

#include "actions/curves/touched_range.h"

struct Event;
class EventEditScope;

void TakeNewStretch(EventEditScope& scope, TouchedRange& range, std::int64_t x, std::vector<Event*>& kept);

// Removes every Point event with a position in [lo, hi) and returns it to
// its pool.
void DeletePointsIn(EventEditScope& scope, std::int64_t lo, std::int64_t hi);
