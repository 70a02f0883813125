/*
 * Registers a maker for VelocityRegion under RegionKind::kVelocity; its unchecked cast relies on
 * the descriptor being a VelocityRegionType.
 */
#include "regions/velocity/velocity_regions.h"

#include <memory>

#include "editor/profiles/velocity_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/velocity/velocity_region.h"

void RegisterVelocityRegion() {
  RegisterRegionView(RegionKind::kVelocity, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    return std::make_unique<VelocityRegion>(static_cast<VelocityRegionType&>(descriptor));
  });
}
