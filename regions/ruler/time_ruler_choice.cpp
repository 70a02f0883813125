/*
 * Copies a ruler's height and switches out of its descriptor into a plain value, and writes an
 * edited value back with at most one change signal.
 */
#include "regions/ruler/time_ruler_choice.h"

#include <algorithm>

TimeRulerChoice TimeRulerChoiceOf(const TimeRulerRegionType& region) {
  TimeRulerChoice choice;
  choice.height = region.minHeight;
  std::copy(std::begin(region.switches), std::end(region.switches), std::begin(choice.switches));
  return choice;
}

void StoreTimeRulerChoice(TimeRulerRegionType& region, const TimeRulerChoice& choice) {
  // 12000 is stored as 9999 and -5 as 0.
  const int height = std::clamp(choice.height, 0, kTimeRulerHeightMax);
  bool changed = region.minHeight != height || region.maxHeight != height;
  region.minHeight = height;
  region.maxHeight = height;
  const int last = std::clamp(region.lastHeight, height, height);
  changed = changed || last != region.lastHeight;
  region.lastHeight = last;
  for (std::size_t i = 0; i < TimeRulerRegionType::kSwitchCount; ++i) {
    changed = changed || region.switches[i] != choice.switches[i];
    region.switches[i] = choice.switches[i];
  }
  // Emitted after the last write, so that listeners read the complete new settings.
  if (changed) region.Changed.Emit();
}
