/*
 * Registers a maker that builds a MixerRegion from a mixer descriptor and the captured meter
 * source, and then registers the properties dialog.
 */
#include "regions/mixer/mixer_regions.h"

#include <memory>

#include "editor/profiles/mixer_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/mixer/mixer_region.h"

void RegisterMixerRegion(const MixerMeterSource& meters) {
  RegisterRegionView(RegionKind::kMixer, [meters](RegionType& descriptor) -> std::unique_ptr<Region> {
    return std::make_unique<MixerRegion>(static_cast<MixerRegionType&>(descriptor), meters);
  });
  RegisterMixerRegionDialog();
}
