/*
 * Stores the look function first, then registers the factory that builds a pane for each
 * kTimeRuler descriptor, and finally the dialog.
 */
#include "regions/ruler/time_ruler_regions.h"

#include <memory>
#include <utility>

#include "editor/profiles/time_ruler_region_type.h"
#include "editor/view/region_factories.h"

void RegisterTimeRulerRegion(std::function<TimeRulerLook()> look) {
  SetTimeRulerLook(std::move(look));
  RegisterRegionView(RegionKind::kTimeRuler, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    return std::make_unique<TimeRulerRegion>(static_cast<TimeRulerRegionType&>(descriptor));
  });
  RegisterTimeRulerRegionDialog();
}
