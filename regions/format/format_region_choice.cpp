/*
 * Turns the descriptor's minimum height and shown kind into a plain choice and writes one back,
 * field by field, emitting only for fields that differ.
 */
#include "regions/format/format_region_choice.h"

#include <algorithm>

#include "editor/profiles/format_region_type.h"

FormatRegionChoice FormatRegionChoiceOf(const FormatRegionType& region) {
  return {region.minHeight, static_cast<int>(region.show)};
}

void StoreFormatRegionChoice(FormatRegionType& region, const FormatRegionChoice& choice) {
  const int height = std::clamp(choice.height, 0, kFormatHeightMax);
  if (height != region.minHeight) {
    region.minHeight = height;
    // From heights 20 to 200 with last 100, storing 60 keeps 100 here and lowers it to 60 below.
    region.lastHeight = std::max(region.lastHeight, height);
    region.Changed.Emit();
  }
  if (height != region.maxHeight) {
    region.maxHeight = height;
    region.lastHeight = std::min(region.lastHeight, height);
    region.Changed.Emit();
  }
  const FormatShow show = choice.show == 1 ? FormatShow::kTempo : FormatShow::kMarker;
  if (show != region.show) {
    region.show = show;
    region.Changed.Emit();
  }
}
