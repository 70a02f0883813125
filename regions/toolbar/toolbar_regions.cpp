/*
 * Registers the factory that makes a ToolbarRegion for a kToolbar descriptor, the kind its
 * downcast relies on, then the kind's properties dialog.
 */
#include "regions/toolbar/toolbar_regions.h"

#include <memory>

#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/toolbar/toolbar_region.h"

void RegisterToolbarRegion() {
  RegisterRegionView(RegionKind::kToolbar, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    return std::make_unique<ToolbarRegion>(static_cast<ToolbarRegionType&>(descriptor));
  });
  RegisterToolbarRegionDialog();
}
