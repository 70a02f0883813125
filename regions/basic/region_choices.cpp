/*
 * Moves settings between region descriptors and plain choice structs, so the storing rules need no
 * dialog or window.
 */
#include "regions/basic/region_choices.h"

#include <algorithm>

#include "editor/profiles/scrollbar_region_type.h"
#include "editor/profiles/space_region_type.h"

namespace {

// Stores before emitting, so a listener reads the new value; an equal value stays silent.
void StoreFlag(bool& flag, bool value, Signal& changed) {
  if (flag == value) return;
  flag = value;
  changed.Emit();
}

}  // namespace

SpaceRegionChoice SpaceRegionChoiceOf(const SpaceRegionType& region) {
  return {region.minHeight, static_cast<int>(region.fill), region.useAsDrag};
}

// With limits 20 and 50, last height 40 and a choice of 30, the first step sets the minimum to 30
// and keeps 40, the second sets the maximum to 30 and lowers the last height to 30. Each step
// emits.
void StoreSpaceRegionChoice(SpaceRegionType& region, const SpaceRegionChoice& choice) {
  const int height = std::clamp(choice.height, kSpaceHeightMin, kSpaceHeightMax);
  if (height != region.minHeight) {
    region.minHeight = height;
    region.lastHeight = std::max(region.lastHeight, height);
    region.Changed.Emit();
  }
  if (region.maxHeight != region.minHeight) {
    region.maxHeight = region.minHeight;
    region.lastHeight = std::min(region.lastHeight, region.maxHeight);
    region.Changed.Emit();
  }
  // An index outside the fills, such as -1, becomes fill 0.
  const auto fill = static_cast<SpaceFill>(choice.fill >= 0 && choice.fill < kSpaceFillCount ? choice.fill : 0);
  if (fill != region.fill) {
    region.fill = fill;
    region.Changed.Emit();
  }
  region.useAsDrag = choice.useAsDrag;
}

ScrollbarRegionChoice ScrollbarRegionChoiceOf(const ScrollbarRegionType& region) {
  return {region.showZoomFull, region.showZoomSelection, region.showZoomSlider};
}

void StoreScrollbarRegionChoice(ScrollbarRegionType& region, const ScrollbarRegionChoice& choice) {
  StoreFlag(region.showZoomFull, choice.showZoomFull, region.Changed);
  StoreFlag(region.showZoomSelection, choice.showZoomSelection, region.Changed);
  StoreFlag(region.showZoomSlider, choice.showZoomSlider, region.Changed);
}
