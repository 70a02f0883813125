// The MIDI event targets of a ReWire device: its buses, their channels and
// each channel's controllers, as the engine describes them.
#include <cstring>
#include <memory>

#include "devices/rewire/rewire_host.h"
#include "devices/rewire/rewire_text.h"

// The old targets go first, so a false result leaves the device with no event channels at all.
// Once the engine has described the device the result is true, even if single buses or channels
// failed; those are recorded as errors and left out.
bool ReWireHost::UpdateEventInfo(std::int32_t index) {
  ReWireDeviceRecord* record = Record(index);
  if (record == nullptr) return false;
  record->ClearEventTargets();
  const ReWireHandle handle = record->handle.load(std::memory_order_acquire);
  if (handle == 0) return false;
  ReWireEventInfo info = {};
  info.size = sizeof info;
  if (!Check(Calls().getEventInfo(handle, &info), ReWireStep::GetEventInfo, index)) return false;
  // The loop ends one short of kReWireMaxBuses, so the highest bus number is not asked about.
  for (std::uint16_t bus = 0; bus < kReWireMaxBuses - 1; ++bus) {
    if (!TestBit(info.busBits, bus)) continue;
    ReWireEventBusInfo busInfo = {};
    busInfo.size = sizeof busInfo;
    // A failing bus is skipped and the others are still read.
    if (!Check(Calls().getEventBusInfo(handle, bus, &busInfo), ReWireStep::GetEventBusInfo, index)) continue;
    for (std::uint16_t channel = 0; channel < kReWireChannelsPerBus; ++channel)
      if ((busInfo.channelBits >> channel & 1u) != 0) ReadEventChannel(*record, index, handle, bus, channel);
  }
  return true;
}

// Builds the entry completely before adding it, so a channel the engine fails to describe leaves
// no trace in the list or the target table.
void ReWireHost::ReadEventChannel(ReWireDeviceRecord& record, std::int32_t index, ReWireHandle handle,
                                  std::uint16_t bus, std::uint16_t channel) {
  const ReWireEventTarget target{bus, channel};
  ReWireEventChannelInfo info = {};
  info.size = sizeof info;
  if (!Check(Calls().getEventChannelInfo(handle, &target, &info), ReWireStep::GetEventChannelInfo, index)) return;
  auto entry = std::make_unique<ReWireEventChannel>();
  entry->bus = static_cast<std::uint8_t>(bus);
  entry->channel = static_cast<std::uint8_t>(channel);
  // One set bit in any of the four flag words makes the channel an instrument.
  entry->instrument = (info.instrumentFlags[0] | info.instrumentFlags[1] | info.instrumentFlags[2] |
                       info.instrumentFlags[3]) != 0;
  // The whole field is copied and may lack a closing zero, so readers must pass its size along, as
  // GetControllerName does through ReWireFieldText.
  std::memcpy(entry->name, info.name, sizeof entry->name);
  std::memcpy(entry->details, info.details, sizeof entry->details);
  for (std::int32_t controller = 0; controller < kReWireControllers; ++controller) {
    if (!TestBit(info.controllerBits, std::uint32_t(controller))) continue;
    ReWireControllerInfo controllerInfo = {};
    controllerInfo.size = sizeof controllerInfo;
    const ReWireResult answer = Calls().getControllerInfo(handle, &target, controller, &controllerInfo);
    // 3 is how the engine answers for a controller it describes only in part.
    if (answer != kReWireOk && answer != kReWireInvalidParameter) {
      // Only this controller's slot stays unfilled; the channel is still added.
      RecordError(answer, ReWireStep::GetControllerInfo, index);
      continue;
    }
    ReWireEventChannel::Controller& slot = entry->controllers[std::size_t(controller)];
    std::memcpy(slot.name, controllerInfo.name, sizeof slot.name);
    std::memcpy(slot.description, controllerInfo.description, sizeof slot.description);
  }
  record.eventChannels.push_back(std::move(entry));
  // Stores the position plus one, since the entry is already in the list: the first channel gets
  // 1, and 0 is never stored for an existing one. If a bus has 16 channels, bus 2 channel 3 lands
  // at 2 * 16 + 3 = 35.
  record.eventTargets[std::size_t(bus * kReWireChannelsPerBus + channel)] =
      static_cast<std::int32_t>(record.eventChannels.size());
}

// Answers from what UpdateEventInfo last stored, without calling the engine. An unknown device, a
// controller out of range or a target without an event channel gives an empty text.
std::wstring ReWireHost::GetControllerName(std::int32_t device, std::int32_t bus, std::int32_t channel,
                                           std::int32_t controller) const {
  const ReWireDeviceRecord* record = Record(device);
  if (record == nullptr || controller < 0 || controller >= kReWireControllers) return std::wstring();
  const ReWireEventChannel* entry = record->EventChannelAt(bus, channel);
  if (entry == nullptr) return std::wstring();
  const ReWireEventChannel::Controller& slot = entry->controllers[std::size_t(controller)];
  return ReWireFieldText(slot.name, sizeof slot.name);
}
