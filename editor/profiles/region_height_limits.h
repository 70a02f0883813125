#pragma once
// How the properties dialogs store a pane's height limits: a new minimum
// raises the last height to it, a new maximum lowers it, a maximum below the
// minimum becomes the minimum, and the last height ends between the two.
// Each change emits the descriptor's changed signal once.

#include "editor/profiles/region_type.h"

inline constexpr int kRegionHeightLimit = RegionType::kDefaultMaxHeight;

// The number of changed signals emitted.
int StoreRegionHeightLimits(RegionType& region, int minHeight, int maxHeight);

// Stores one setting of the descriptor; a change emits its changed signal.
template <class T>
void StoreRegionSetting(RegionType& region, T& setting, T value) {
  if (setting == value) return;
  setting = value;
  region.Changed.Emit();
}
