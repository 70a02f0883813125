/*
 * Ties RegionKind::kTracks to a maker of TracksRegion, whose unchecked cast relies on getting a
 * TracksRegionType, then registers the dialog.
 */
#include "regions/tracks/tracks_regions.h"

#include <memory>

#include "editor/profiles/tracks_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/tracks/tracks_region.h"

void RegisterTracksRegion() {
  RegisterRegionView(RegionKind::kTracks, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    return std::make_unique<TracksRegion>(static_cast<TracksRegionType&>(descriptor));
  });
  RegisterTracksRegionDialog();
}
