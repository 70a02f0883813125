/*
 * Ties the Channels kind to a maker that builds a new pane on each call and hands its ownership to
 * the caller.
 */
#include "regions/channels/channels_regions.h"

#include <memory>

#include "editor/profiles/channels_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/channels/channels_region.h"

void RegisterChannelsRegion() {
  RegisterRegionView(RegionKind::kChannels, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    // The cast is unchecked: a descriptor of this kind must be a ChannelsRegionType.
    return std::make_unique<ChannelsRegion>(static_cast<ChannelsRegionType&>(descriptor));
  });
}
