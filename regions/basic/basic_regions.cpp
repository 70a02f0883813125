/*
 * Fills two per-kind factory tables with lambdas that build a pane or a dialog from a region
 * descriptor.
 */
#include "regions/basic/basic_regions.h"

#include <memory>

#include "editor/profiles/scrollbar_region_type.h"
#include "editor/profiles/space_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/basic/scrollbar_region.h"
#include "regions/basic/space_region.h"

void RegisterBasicRegions() {
  RegisterRegionView(RegionKind::kSpace, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    // The cast is unchecked, so a kSpace descriptor has to be a SpaceRegionType.
    return std::make_unique<SpaceRegion>(static_cast<SpaceRegionType&>(descriptor));
  });
  RegisterRegionView(RegionKind::kScrollbar, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    return std::make_unique<ScrollbarRegion>(static_cast<ScrollbarRegionType&>(descriptor));
  });
  RegisterBasicRegionDialogs();
}
