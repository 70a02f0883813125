/*
 * Resolves the track's active input mapping, the arrangement's automatic audio input included, and
 * reads its first channel.
 */
#include "model/tracks/track_input_channel.h"

#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

std::int32_t FirstInputChannelOf(const Track& track) noexcept {
  const DeviceMap* input = AsDeviceMap(track.GetActiveInputMap());
  return input != nullptr ? input->GetFirstInputChannel() : -1;
}
