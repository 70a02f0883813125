#include "devices/surfaces/surface_parameter_tracks.h"

#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/parameter.h"
#include "model/tracks/track.h"

SurfaceParameterTrackMaker& TheSurfaceParameterTrackMaker() noexcept {
  static SurfaceParameterTrackMaker maker = nullptr;
  return maker;
}

Parameter* FindSurfaceTrackParameter(const Track& track, std::uint8_t kind) {
  if (!track.Derived().audioTrack) return nullptr;
  const DeviceDefinition* outermost = nullptr;
  for (const Track* t = &track; t != nullptr; t = t->GetChainHost()) {
    const DeviceMap* map = AsDeviceMap(t->GetDeviceMap());
    if (map != nullptr && map->GetDeviceDefinition() != nullptr) outermost = map->GetDeviceDefinition();
  }
  return outermost != nullptr ? FindControllerParameter(*outermost, kind, 0) : nullptr;
}
