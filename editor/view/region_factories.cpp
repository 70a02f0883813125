/*
 * Picks a pane for a descriptor by its type id. A maker that returns null falls back to the blank
 * pane just as a missing one does, so only an unknown id yields null.
 */
#include "editor/view/region_factories.h"

#include "editor/view/blank_region.h"
#include "editor/view/region_kind_registry.h"

namespace {
RegionKindRegistry<RegionViewMaker> viewMakers;
}  // namespace

void RegisterRegionView(RegionKind kind, RegionViewMaker maker) { viewMakers.Set(kind, std::move(maker)); }

std::unique_ptr<Region> RegionViewFactory(RegionType& descriptor) {
  const RegionKind kind = descriptor.TypeId();
  if (!RegionKindRegistry<RegionViewMaker>::IsKnown(kind)) return nullptr;
  if (const RegionViewMaker* maker = viewMakers.Find(kind)) {
    if (std::unique_ptr<Region> region = (*maker)(descriptor)) return region;
  }
  return std::make_unique<BlankRegion>(descriptor);
}
