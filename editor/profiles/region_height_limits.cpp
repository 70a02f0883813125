#include "editor/profiles/region_height_limits.h"

#include <algorithm>

int StoreRegionHeightLimits(RegionType& region, int minHeight, int maxHeight) {
  int emitted = 0;
  const auto changed = [&] {
    region.Changed.Emit();
    ++emitted;
  };
  minHeight = std::clamp(minHeight, 0, kRegionHeightLimit);
  maxHeight = std::clamp(maxHeight, 0, kRegionHeightLimit);
  if (minHeight != region.minHeight) {
    region.minHeight = minHeight;
    region.lastHeight = std::max(region.lastHeight, minHeight);
    changed();
  }
  if (maxHeight != region.maxHeight) {
    region.maxHeight = maxHeight;
    region.lastHeight = std::min(region.lastHeight, maxHeight);
    changed();
  }
  if (region.maxHeight < region.minHeight) {
    region.maxHeight = region.minHeight;
    changed();
  }
  // The steps above can lower a raised last height below the new minimum
  // again (minimum 200 over a maximum of 100): after a change it ends
  // inside the limits.
  if (emitted > 0) region.lastHeight = std::clamp(region.lastHeight, region.minHeight, region.maxHeight);
  return emitted;
}
