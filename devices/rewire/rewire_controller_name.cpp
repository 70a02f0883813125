/*
 * Looks up a controller's display name through the ReWire host, using the mapping's bus and
 * channel.
 */
#include "devices/rewire/rewire_controller_name.h"

#include "devices/rewire/rewire_device.h"
#include "devices/rewire/rewire_host.h"
#include "model/devices/device_map.h"

std::wstring ReWireControllerDisplayName(const DeviceMap& map, HostedDevice* instance, std::int32_t controller) {
  // The kind check is what makes the downcast below valid; anything else yields an empty name.
  if (map.GetKind() != DeviceMapKind::ReWire || instance == nullptr || instance->Kind() != kHostedReWireDevice)
    return std::wstring();
  const auto& device = static_cast<const ReWireDevice&>(*instance);
  return device.Host().GetControllerName(device.DeviceIndex(), map.GetReWireBus(), map.GetOutputChannel(), controller);
}
