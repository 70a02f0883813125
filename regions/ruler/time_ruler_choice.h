#pragma once
// What the Timeline Ruler Region Properties dialog shows and stores: the
// ruler's height and its nine switches. The one height is both limits, so
// that it fixes the ruler's height (below which the pane's text and row
// floors still hold).

#include "editor/profiles/time_ruler_region_type.h"

struct TimeRulerChoice {
  int height = 0;
  bool switches[TimeRulerRegionType::kSwitchCount] = {};
};

inline constexpr int kTimeRulerHeightMax = 9999;

TimeRulerChoice TimeRulerChoiceOf(const TimeRulerRegionType& region);
// The height (within 0..9999) as the minimum and the maximum, the last
// height kept between them, then the switches; the descriptor's change
// signal is emitted when anything changed.
void StoreTimeRulerChoice(TimeRulerRegionType& region, const TimeRulerChoice& choice);
