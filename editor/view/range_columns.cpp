/*
 * Turns the old and new inclusive columns of a range into at most two half-open strips, leaving
 * out empty ones.
 */
#include "editor/view/range_columns.h"

#include <algorithm>

namespace {

void Add(ColumnStrips& out, int left, int right) {
  if (right > left) out.strips[static_cast<std::size_t>(out.count++)] = {left, right};
}

void AddSpan(ColumnStrips& out, RangeColumns span) { Add(out, span.first, span.last + 1); }

}  // namespace

ColumnStrips PlanColumnChange(RangeColumns now, RangeColumns before) {
  ColumnStrips out;
  if (!now.Shown() && !before.Shown()) return out;
  if (!now.Shown()) {
    AddSpan(out, before);
  } else if (!before.Shown()) {
    AddSpan(out, now);
  } else if (now.first > before.last || before.first > now.last) {
    AddSpan(out, before);
    AddSpan(out, now);
  } else {
    // Columns 10..20 now and 14..25 before give {10, 14} and {21, 26}; an edge that did not move
    // gives an empty strip, which Add drops.
    Add(out, std::min(now.first, before.first), std::max(now.first, before.first));
    Add(out, std::min(now.last, before.last) + 1, std::max(now.last, before.last) + 1);
  }
  return out;
}
