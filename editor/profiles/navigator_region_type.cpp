/*
 * Clones the navigator's descriptor; the base part is all it copies.
 */
#include "editor/profiles/navigator_region_type.h"

std::unique_ptr<RegionType> NavigatorRegionType::Clone() const {
  auto copy = std::make_unique<NavigatorRegionType>();
  copy->CopyBaseFrom(*this);
  return copy;
}
