/*
 * Copies a channels region through CopyBaseFrom, adding no data of its own.
 */
#include "editor/profiles/channels_region_type.h"

std::unique_ptr<RegionType> ChannelsRegionType::Clone() const {
  auto copy = std::make_unique<ChannelsRegionType>();
  copy->CopyBaseFrom(*this);
  return copy;
}
