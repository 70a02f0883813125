/*
 * Looks key and name up by the stored kind, which a clone receives through the constructor because
 * CopyBaseFrom copies only heights and kept keys.
 */
#include "editor/profiles/plain_region_type.h"

#include "editor/profiles/region_kinds.h"

std::string_view PlainRegionType::Key() const { return RegionKindKey(kind_); }

std::wstring PlainRegionType::DisplayName() const { return std::wstring(RegionKindName(kind_)); }

std::unique_ptr<RegionType> PlainRegionType::Clone() const {
  auto copy = std::make_unique<PlainRegionType>(kind_);
  copy->CopyBaseFrom(*this);
  return copy;
}
