#include "editor/view/region_factories.h"

#include <array>

#include "editor/profiles/region_kinds.h"
#include "editor/view/blank_region.h"

namespace {

std::array<RegionViewMaker, kRegionKindCount + 1> viewMakers;

bool IsKnownKind(int id) { return id >= 1 && id <= kRegionKindCount; }

}  // namespace

void RegisterRegionView(RegionKind kind, RegionViewMaker maker) {
  const int id = static_cast<int>(kind);
  if (IsKnownKind(id)) viewMakers[static_cast<std::size_t>(id)] = std::move(maker);
}

std::unique_ptr<Region> RegionViewFactory(RegionType& descriptor) {
  const int id = static_cast<int>(descriptor.TypeId());
  if (!IsKnownKind(id)) return nullptr;
  if (const RegionViewMaker& maker = viewMakers[static_cast<std::size_t>(id)]) {
    if (std::unique_ptr<Region> region = maker(descriptor)) return region;
  }
  return std::make_unique<BlankRegion>(descriptor);
}
