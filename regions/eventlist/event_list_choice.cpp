/*
 * Copies the four editable settings from the Event List's descriptor into a plain struct and back.
 * Storing compares field by field, so an unchanged answer emits nothing, while one answer with
 * several changes can emit more than once.
 */
#include "regions/eventlist/event_list_choice.h"

#include <algorithm>

#include "editor/profiles/event_list_region_type.h"

EventListChoice EventListChoiceOf(const EventListRegionType& region) {
  return {region.minHeight, region.maxHeight, static_cast<int>(region.percentMode), region.barWidth};
}

void StoreEventListChoice(EventListRegionType& region, const EventListChoice& choice) {
  if (choice.minHeight != region.minHeight) {
    region.minHeight = choice.minHeight;
    region.lastHeight = std::max(region.lastHeight, region.minHeight);
    region.Changed.Emit();
  }
  if (choice.maxHeight != region.maxHeight) {
    region.maxHeight = choice.maxHeight;
    region.lastHeight = std::min(region.lastHeight, region.maxHeight);
    region.Changed.Emit();
  }
  if (region.maxHeight < region.minHeight) {
    region.maxHeight = region.minHeight;
    region.lastHeight = std::min(region.lastHeight, region.minHeight);
    region.Changed.Emit();
  }
  // A missing selection (-1), like an index above 2, is stored as 0.
  const auto mode = static_cast<PercentMode>(choice.percentMode >= 0 && choice.percentMode <= 2 ? choice.percentMode : 0);
  if (mode != region.percentMode) {
    region.percentMode = mode;
    region.Changed.Emit();
  }
  const int barWidth = std::max(choice.barWidth, kEventListBarWidthMin);
  if (barWidth != region.barWidth) {
    region.barWidth = barWidth;
    // The mode has been stored by now, so this tests the new mode, not the one before the dialog.
    if (region.percentMode != PercentMode::kValue) region.Changed.Emit();
  }
}
