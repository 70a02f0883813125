/*
 * Registers a factory that builds a FormatRegion for kFormat descriptors, then the pane's dialog.
 */
#include "regions/format/format_regions.h"

#include <memory>

#include "editor/profiles/format_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/format/format_region.h"

void RegisterFormatRegion() {
  RegisterRegionView(RegionKind::kFormat, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    // The unchecked cast requires kFormat descriptors to be FormatRegionType objects.
    return std::make_unique<FormatRegion>(static_cast<FormatRegionType&>(descriptor));
  });
  RegisterFormatRegionDialog();
}
