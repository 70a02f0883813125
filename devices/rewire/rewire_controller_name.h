#pragma once
// The name a ReWire device publishes for a controller of a mapping's bus and
// channel, for views that show a controller parameter by that name.

#include <cstdint>
#include <string>

class DeviceMap;
class HostedDevice;

// Empty unless the mapping is a ReWire mapping, the instance a ReWire device
// and the device names that controller.
std::wstring ReWireControllerDisplayName(const DeviceMap& map, HostedDevice* instance, std::int32_t controller);
