#pragma once
// The column of a time in the Navigator's overview, which shows the times
// 0 .. total over its width: time × width / total rounded toward zero. The
// product is exact for any time, and a time far outside the object (a loop,
// an event or a stored view range beyond the end) gives a column held
// within the time axis's column limits instead of an overflow.

#include <algorithm>
#include <cstdint>

#include "core/saturating_math.h"
#include "editor/view/time_axis.h"

// total above 0.
inline int OverviewColumn(std::int64_t time, std::int64_t width, std::int64_t total) noexcept {
  return static_cast<int>(std::clamp(ScaleSaturated(time, width, total), -kColumnLimit, kColumnLimit));
}
