/*
 * Ties a device record's drive input to its own event array and answers lookups in its table of
 * MIDI event targets.
 */
#include "devices/rewire/rewire_device_record.h"

#include <algorithm>

ReWireDeviceRecord::ReWireDeviceRecord() {
  info.size = sizeof(ReWireDeviceInfo);
  // Points into this same object, so the record has to stay where it was built.
  driveInput.events.events = inputEvents.data();
  driveInput.events.capacity = kReWireInputEventCapacity;
}

std::int32_t ReWireDeviceRecord::ChannelCount() const noexcept {
  return std::clamp(info.channelCount, 0, kReWireMaxChannels);
}

const ReWireEventChannel* ReWireDeviceRecord::EventChannelAt(std::int32_t bus, std::int32_t channel) const noexcept {
  if (bus < 0 || bus >= kReWireMaxBuses || channel < 0 || channel >= kReWireChannelsPerBus) return nullptr;
  // Bus 2, channel 5 reads entry 37; a stored 1 means eventChannels[0].
  const std::int32_t index = eventTargets[std::size_t(bus * kReWireChannelsPerBus + channel)];
  if (index <= 0 || std::size_t(index) > eventChannels.size()) return nullptr;
  return eventChannels[std::size_t(index - 1)].get();
}

void ReWireDeviceRecord::ClearEventTargets() noexcept {
  eventChannels.clear();
  eventTargets.fill(0);
}
