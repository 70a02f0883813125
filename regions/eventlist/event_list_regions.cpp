/*
 * Ties the Event List kind to a function that builds its pane from a descriptor, then calls the
 * platform's own registration of the dialog.
 */
#include "regions/eventlist/event_list_regions.h"

#include <memory>

#include "editor/profiles/event_list_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/eventlist/event_list_region.h"

void RegisterEventListRegion() {
  RegisterRegionView(RegionKind::kEventList, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    return std::make_unique<EventListRegion>(static_cast<EventListRegionType&>(descriptor));
  });
  RegisterEventListRegionDialog();
}
