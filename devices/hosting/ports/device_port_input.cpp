#include "devices/hosting/ports/device_port_input.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kAllSoundOff = 120;
constexpr std::uint8_t kResetAllControllers = 121;
constexpr std::uint8_t kAllNotesOff = 123;

void AddOnEveryChannel(DevicePortTarget& device, bool notesOff, bool controllersReset, bool soundOff) noexcept {
  for (std::uint8_t channel = 0; channel < 16; ++channel) {
    const auto control = [&](std::uint8_t controller) {
      device.AppendMidiEvent(0, MidiMessageBytes{std::uint8_t(kControlChange + channel), controller, 0, 0});
    };
    if (notesOff) control(kAllNotesOff);
    if (controllersReset) control(kResetAllControllers);
    if (soundOff) control(kAllSoundOff);
  }
}

// Moves a listed item to taken; false when a producer withdrew it first.
bool Take(EngineMessage& item) noexcept {
  std::uint8_t expected = kMessageListed;
  return item.state.compare_exchange_strong(expected, kMessageTaken, std::memory_order_acq_rel,
                                            std::memory_order_acquire);
}

}  // namespace

bool DevicePortInput::PrepareCycle(const PortBlock& block, EngineMessageList& events, DevicePortTarget& device) noexcept {
  if (prepared_ && block.cycle == lastCycle_) return false;
  prepared_ = true;
  lastCycle_ = block.cycle;
  if (block.transport == nullptr || block.transport->stage < 2) {
    device.ClearEvents();
    if (block.transport != nullptr) ApplyResetRules(block, events, device);
  }
  TakeDueItems(block, events, device);
  return true;
}

void DevicePortInput::ApplyResetRules(const PortBlock& block, EngineMessageList& events,
                                      DevicePortTarget& device) noexcept {
  const std::uint32_t seen = device.TransportSequenceSeen();
  const DeviceResetRequests requests = device.TakeResetRequests();
  if (!requests.Any() && block.transport->sequence == seen) return;
  device.SetTransportSequenceSeen(block.transport->sequence);

  const bool allOff = requests.soundOff || seen != 0;
  const bool notesOff = allOff || requests.notesOff;
  if (device.WantsMidi() && device.SharedEventsUsed() < kResetPoolLimit)
    AddOnEveryChannel(device, notesOff, requests.controllersReset, allOff);
  if (!notesOff) return;
  // Whatever was due before the block belongs to the sound that was cut;
  // only its note-offs still matter.
  for (EngineMessage* item = events.First(); item != nullptr && item->sampleTime < block.start;) {
    EngineMessage* next = events.Next(item);
    if (!(item->kind == kMessageMidi && IsMidiNoteOff(item->payload.midi))) FreeEngineMessage(item);
    item = next;
  }
}

void DevicePortInput::TakeDueItems(const PortBlock& block, EngineMessageList& events,
                                   DevicePortTarget& device) noexcept {
  const std::int64_t end = block.start + block.frames;
  for (EngineMessage* item = events.First(); item != nullptr && item->sampleTime < end;) {
    EngineMessage* next = events.Next(item);
    if (item->kind != kMessageParameter && item->kind != kMessageMidi) {
      item = next;
      continue;
    }
    if (Take(*item)) {
      if (item->kind == kMessageParameter) {
        if (!device.IsFailed() && !device.IsParameterInEdit(item->parameterIndex))
          device.SetQueuedParameter(item->parameterIndex, static_cast<float>(item->payload.value));
      } else {
        const auto delta = static_cast<std::int32_t>(std::max<std::int64_t>(0, item->sampleTime - block.start));
        device.AppendMidiEvent(delta, item->payload.midi);
      }
    }
    FreeEngineMessage(item);
    item = next;
  }
}
