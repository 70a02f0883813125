/*
 * Gives the region factory a callable that builds a new navigator pane from a descriptor.
 */
#include "regions/navigator/navigator_regions.h"

#include <memory>
#include <utility>

#include "editor/profiles/navigator_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "regions/navigator/navigator_region.h"

void RegisterNavigatorRegion(std::function<int()> rowHeight) {
  RegisterRegionView(RegionKind::kNavigator, [rowHeight = std::move(rowHeight)](RegionType& descriptor)
                                                 -> std::unique_ptr<Region> {
    // The unchecked cast relies on the navigator kind being registered with a NavigatorRegionType
    // descriptor.
    return std::make_unique<NavigatorRegion>(static_cast<NavigatorRegionType&>(descriptor), rowHeight);
  });
}
