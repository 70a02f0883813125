// The notes sequence players play: the track's note map and effect chain
// (transposition, random timing and velocity), the preset chase, the
// note-on on the track's MIDI output port or hosted device and the note-off
// record the player keeps until the note-off is due.

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/playback/render/chain_targets.h"
#include "engine/playback/render/device_messages.h"
#include "engine/playback/render/note_shaping.h"
#include "engine/playback/render/render_core.h"
#include "model/devices/device_object_casts.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/note_map.h"
#include "model/tracks/track.h"

namespace {

bool NoteMapPasses(const Track& track, int note) {
  const NoteMap* map = track.GetNoteMap();
  if (map == nullptr) return true;
  if (!map->IsEnabled(note)) return false;
  if (!track.Properties().drumMapMode) return true;
  if (map->IsMuted(note)) return false;
  return map->SoloNotes().Empty() || map->IsSoloed(note);
}

// The chain's averages of random timing (ms) and velocity (percent) from
// the track up to the device track.
void ChainRandomness(const Track& from, const Track& deviceTrack, NoteShapeInput& input) {
  std::int32_t timingSum = 0, timingCount = 0, velocitySum = 0, velocityCount = 0;
  for (const Track* t = &from; t != nullptr; t = t->GetChainHost()) {
    const TrackProperties& p = t->Properties();
    if (p.randomTimingEnabled) timingSum += p.randomTiming, ++timingCount;
    if (p.randomVelocityEnabled) velocitySum += p.randomVelocity, ++velocityCount;
    if (t == &deviceTrack) break;
  }
  input.randomTimingMs = timingCount > 0 ? timingSum / timingCount : 0;
  input.randomVelocityPercent = velocityCount > 0 ? velocitySum / velocityCount : 0;
}

}  // namespace

NoteOffRecord* RenderCore::PlayNote(LockToken& token, EventPlayer& player, const NoteEvent& event) {
  if (player.muted || event.IsMuted()) return nullptr;
  const auto* track = static_cast<const Track*>(player.track.Get());
  if (track == nullptr) return nullptr;
  const DeviceMap* mapping = ChainDeviceMap(*track);
  if (mapping == nullptr || !NoteMapPasses(*track, event.note)) return nullptr;
  const Track* deviceTrack = track->FindDeviceTrack();

  NoteShapeInput input;
  input.note = event.note;
  input.velocity = event.velocity;
  input.releaseVelocity = event.releaseVelocity;
  input.transpose = track->GetTotalTranspose();
  ChainRandomness(*track, *deviceTrack, input);
  const auto* sequence = dynamic_cast<const Sequence*>(player.object.Get());
  input.tickBased = sequence != nullptr && sequence->IsTickBased();
  input.length = event.length;
  const ShapedNote shaped = ShapeNote(input, NoteRandom(), player.timingCarry);
  if (!shaped.play) return nullptr;

  const std::int64_t t = CurrentTime() + shaped.offset;
  const std::uint8_t channel = mapping->GetOutputChannel() & 15;
  const std::uint8_t cable = mapping->GetReWireBus();
  const Preset* preset = ChainPreset(*track);
  StreamBuffer* deviceNode = nullptr;
  std::int32_t port = -1;
  std::uint32_t noteOnId = 0;
  if (mapping->IsPluginOrReWire()) {
    HostedDevice* device = FindDeviceInstance(token, *track);
    if (device == nullptr) return nullptr;
    if (preset != nullptr) ChasePresetOnDevice(token, *device, *track, *mapping, preset);
    deviceNode = device->Port();
    EngineMessage* message = NewDeviceMessage(*device, t, &player);
    noteOnId = PostDeviceMidi(*deviceNode, *message,
                              {std::uint8_t(0x90 | channel), shaped.note, shaped.velocity, cable}, &player);
  } else {
    if (!mapping->HasMidiOutput()) return nullptr;
    port = FindOutputPort(*mapping);
    MidiPortQueue* queue = OutputQueue(port);
    if (queue == nullptr) return nullptr;
    if (preset != nullptr) ChasePresetOnPort(token, t, port, *mapping, preset);
    noteOnId = std::uint32_t(queue->WriteIndex());
    queue->PushNoteOn(t, channel, shaped.note, shaped.velocity);
  }

  NoteOffRecord* record = freeNoteOffs_.Take();
  record->noteOnId = noteOnId;
  record->noteOnTime = t;
  record->deviceNode = deviceNode;
  record->portIndex = port;
  record->cable = cable;
  record->channel = channel;
  record->note = shaped.note;
  record->releaseVelocity = shaped.releaseVelocity;
  record->noteOffPosition = event.length > 0 ? event.position + event.length - 1 : event.position;
  record->noteOffTime = shaped.offset / 2;
  return record;
}

void RenderCore::SendPendingNoteOff(LockToken& token, EventPlayer& player, NoteOffRecord& record) {
  if (record.deviceNode != nullptr) {
    const HostedDevice& device = static_cast<DevicePort*>(record.deviceNode)->Device();
    EngineMessage* message = NewDeviceMessage(device, record.noteOffTime, &player);
    record.noteOffId = PostDeviceMidi(
        *record.deviceNode, *message,
        {std::uint8_t(0x80 | record.channel), record.note, record.releaseVelocity, record.cable}, &player);
    return;
  }
  MidiPortQueue* queue = OutputQueue(record.portIndex);
  if (queue == nullptr) return;
  record.noteOffId = std::uint32_t(queue->WriteIndex());
  queue->PushNoteOff(record.noteOffTime, record.channel, record.note, record.releaseVelocity);
}
