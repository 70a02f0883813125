/*
 * Registers a factory that builds a CurveRegion; the unchecked cast requires the kind's descriptor
 * to be a CurveRegionType.
 */
#include "regions/curve/curve_regions.h"

#include <memory>

#include "editor/view/region_factories.h"
#include "regions/curve/curve_region.h"

void RegisterCurveRegion() {
  RegisterRegionView(RegionKind::kCurve, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    return std::make_unique<CurveRegion>(static_cast<CurveRegionType&>(descriptor));
  });
}
