// The render core's lookup of MIDI ports in the device set, by a device
// mapping's port name (the same UTF-16 units) or its any-port flag.

#include "devices/midi/mme_midi_port.h"
#include "engine/devices/midi_input_port.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/routing_core.h"
#include "model/devices/device_map.h"

namespace {

template <class Entry, class PortOf>
std::int32_t FindPort(std::span<const std::unique_ptr<Entry>> entries, bool any, const std::wstring& name,
                      PortOf portOf) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MmeMidiPort* port = entries[i] ? portOf(*entries[i]) : nullptr;
    if (port == nullptr || !port->IsOpen()) continue;
    if (any || port->GetName() == name) return std::int32_t(i);
  }
  return -1;
}

}  // namespace

std::int32_t RoutingCore::FindInputPort(const DeviceMap& mapping) const {
  if (deviceSet_ == nullptr) return -1;
  return FindPort(deviceSet_->MidiInputs(), mapping.TakesAnyMidiInput(), mapping.GetMidiInputPort(),
                  [](const MidiInputPort& input) { return input.Port(); });
}

std::int32_t RoutingCore::FindOutputPort(const DeviceMap& mapping) const {
  if (deviceSet_ == nullptr) return -1;
  return FindPort(deviceSet_->MidiOutputs(), mapping.TakesAnyMidiOutput(), mapping.GetMidiOutputPort(),
                  [](const MidiPortQueue& queue) { return queue.Port(); });
}

MidiPortQueue* RoutingCore::OutputQueue(std::int32_t port) const noexcept {
  if (deviceSet_ == nullptr || port < 0) return nullptr;
  const auto outputs = deviceSet_->MidiOutputs();
  return std::size_t(port) < outputs.size() ? outputs[std::size_t(port)].get() : nullptr;
}
