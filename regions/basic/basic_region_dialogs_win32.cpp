#include "regions/basic/basic_regions.h"
#include <memory>

#include "editor/profiles/scrollbar_region_type.h"
#include "editor/profiles/space_region_type.h"
#include "editor/view/region_properties_dialogs.h"
#include "regions/basic/height_region_dialogs.h"
#include "regions/basic/region_properties_dialogs.h"

// The property dialogs of the Space and Scrollbar kinds, and of the kinds
// with height limits and a fill.
void RegisterBasicRegionDialogs() {
  RegisterRegionPropertiesDialog(RegionKind::kSpace, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    return std::make_unique<SpaceRegionPropertiesDialog>(static_cast<SpaceRegionType&>(descriptor));
  });
  RegisterRegionPropertiesDialog(RegionKind::kScrollbar, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    return std::make_unique<ScrollbarRegionPropertiesDialog>(static_cast<ScrollbarRegionType&>(descriptor));
  });
  RegisterHeightRegionDialogs();
}
