// Integer values of MIDI parameters sent to a track's MIDI output port or
// hosted device, with the preset chased first where that does not undo the
// value, and every message queued on a port remembered for the player that
// sent it.

#include <vector>

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "engine/midi/midi_controller_encoding.h"
#include "engine/midi/midi_port_controller_output.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/players/event_player.h"
#include "engine/playback/render/device_messages.h"
#include "engine/playback/render/routing_core.h"
#include "model/devices/device_object_casts.h"

namespace {

// Whether sending controller `number` under a preset of `kind` chases it:
// not for the bank select the preset itself makes.
bool ControllerChases(std::uint8_t number, std::int32_t kind) {
  // Controllers 0 and 32 are the two halves of MIDI bank select. A preset that sets just one half
  // still gets chased before the other.
  if (number == 0 && (kind == preset_kind::kProgramBankMsb || kind == preset_kind::kProgramBankBoth)) return false;
  if (number == 32 && (kind == preset_kind::kProgramBankLsb || kind == preset_kind::kProgramBankBoth)) return false;
  return true;
}

// Decides whether the preset goes out ahead of the value. A program change goes without it, as it
// selects a program itself.
bool ChasesBefore(const Parameter& parameter, const Preset& preset) {
  const std::uint8_t kind = parameter.GetKind();
  if (kind == parameter_kind::kProgramChange) return false;
  if (kind == parameter_kind::kControlChange) return ControllerChases(parameter.GetControllerNumber(), preset.GetKind());
  // The value goes out on a controller pair, the second 32 above the first, and either half can
  // rule out the chase. Controller 0 under a preset that sets only the bank LSB passes the first
  // test and fails on 32.
  if (kind == parameter_kind::kController14Bit)
    return ControllerChases(parameter.GetControllerNumber(), preset.GetKind()) &&
           ControllerChases(std::uint8_t((parameter.GetControllerNumber() + 32) & 0x7F), preset.GetKind());
  return true;
}

MidiControllerSpec SpecOf(const Parameter& parameter, const Preset* preset) {
  MidiControllerSpec spec;
  spec.kind = parameter.GetKind();
  spec.number = spec.kind == parameter_kind::kPolyPressure ? parameter.GetNoteNumber() : parameter.GetControllerNumber();
  // Some parameters take their low number from the preset's program: with a high number of 1 and
  // program 5 the result is 1 * 128 + 5 = 133. Without a preset the low part is 0.
  const std::int32_t lsb =
      parameter.UsesNoteForLsb() ? (preset != nullptr ? preset->GetProgramNumber() & 0x7F : 0) : parameter.GetNumberLsb();
  spec.rpnNumber = std::int16_t(((parameter.GetNumberMsb() & 0x7F) << 7) | (lsb & 0x7F));
  spec.dataMsbOnly = parameter.IsDataMsbOnly();
  return spec;
}

}  // namespace

// Must run just before the message is pushed, because the write index it stores is the slot that
// message is about to take. Without a player nothing is remembered.
void RoutingCore::RecordPortMessage(std::int64_t time, EventPlayer* player, std::int32_t port,
                                    std::uint32_t trackTag) {
  MidiPortQueue* queue = OutputQueue(port);
  if (player == nullptr || queue == nullptr) return;
  SentControllerRecord* record = freeControllers_.Take();
  record->time = time;
  record->portIndex = port;
  record->trackTag = trackTag;
  record->queueId = std::uint32_t(queue->WriteIndex());
  // Searches from the end, as the list is kept in time order. A record goes behind those of equal
  // time: a new 20 among 10, 20, 30 lands between 20 and 30, so messages of one time stay in the
  // order sent.
  SentControllerRecord* after = player->sentControllers.Last();
  while (after != nullptr && after->time > time) after = player->sentControllers.Previous(after);
  // No record is as early as this one, or the list is empty.
  if (after == nullptr) {
    player->sentControllers.PushFront(record);
  } else {
    player->sentControllers.Insert(record, player->sentControllers.Next(after));
  }
}

// True only when something was queued on a MIDI port. A hosted device gives false even after its
// messages were posted, so false does not mean that nothing was sent.
bool RoutingCore::SendController(LockToken& token, std::int64_t time, EventPlayer* player, const Track* track,
                                 const DeviceMap* mapping, const Preset* preset, const Parameter* parameter,
                                 std::int32_t value, std::uint32_t trackTag) {
  if (mapping == nullptr || parameter == nullptr) return false;
  // A preset of no kind gives way to its parent, one step up only; without a parent preset it
  // stays in use.
  if (preset != nullptr && preset->GetKind() == preset_kind::kNone) {
    if (const Preset* parent = AsPreset(preset->GetParent())) preset = parent;
  }
  const std::uint8_t channel = mapping->GetOutputChannel() & 15;
  if (mapping->IsPluginOrReWire()) {
    HostedDevice* device = track != nullptr ? FindDeviceInstance(token, *track) : nullptr;
    if (device == nullptr) return false;
    // The preset goes first, so that it cannot override the value sent after it.
    if (preset != nullptr && ChasesBefore(*parameter, *preset))
      ChasePresetOnDevice(token, *device, *track, *mapping, preset);
    // Each channel has two entries in the device's table, 16 apart: channel 3 uses 3 and 19.
    const MidiControllerMessages messages =
        EncodeMidiController(SpecOf(*parameter, preset), value, channel, device->channelEntries[channel],
                             device->channelEntries[16 + channel]);
    // Messages sent without a player are owned by the core itself.
    const void* owner = player != nullptr ? static_cast<const void*>(player) : this;
    for (std::int32_t i = 0; i < messages.count; ++i) {
      const MidiControllerMessage& m = messages.messages[std::size_t(i)];
      PostDeviceMidi(*device->Port(), *NewDeviceMessage(*device, time, player),
                     {m.status, m.data1, m.length == 3 ? m.data2 : std::uint8_t(0), mapping->GetReWireBus()}, owner);
    }
    return false;
  }
  if (!mapping->HasMidiOutput()) return false;
  const std::int32_t port = FindOutputPort(*mapping);
  MidiPortQueue* queue = OutputQueue(port);
  if (queue == nullptr) return false;
  if (preset != nullptr && ChasesBefore(*parameter, *preset)) ChasePresetOnPort(token, time, port, *mapping, preset);

  // A SysEx parameter is built as one whole message from the mapping's and preset's values, and
  // bypasses the controller encoding below.
  if (parameter->GetKind() == parameter_kind::kSysEx) {
    std::vector<std::uint8_t> message;
    parameter->BuildSysExMessage(message, mapping->sysExDeviceId, mapping->sysExVariable1, mapping->sysExVariable2,
                                 channel, preset != nullptr ? preset->GetProgramNumber() : 0, value);
    // Checked before recording, so that no record points at a slot this message never filled.
    if (message.empty()) return false;
    RecordPortMessage(time, player, port, trackTag);
    queue->PushSysEx(time, message.data(), std::int64_t(message.size()));
    return true;
  }
  // Carries the arguments through the hook's untyped context pointer, as the hook's function
  // captures nothing. It lives on this stack frame, so the hook is good only during the call
  // below.
  struct Recorder {
    RoutingCore* core;
    std::int64_t time;
    EventPlayer* player;
    std::int32_t port;
    std::uint32_t tag;
  } recorder{this, time, player, port, trackTag};
  // One value may take several port messages. Recording ahead of each gives every one a record
  // with its own slot, where a single record would cover only the first.
  const MidiPortMessageHook beforeEach{&recorder, [](void* context) {
    const auto& r = *static_cast<Recorder*>(context);
    r.core->RecordPortMessage(r.time, r.player, r.port, r.tag);
  }};
  return QueueMidiControllerOnPort(*queue, time, channel, SpecOf(*parameter, preset), value, beforeEach) > 0;
}
