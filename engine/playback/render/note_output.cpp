// The notes sequence players play: the track's note map and effect chain
// (transposition, random timing and velocity), the preset chase, the
// note-on on the track's MIDI output port and the note-off record the
// player keeps until the note-off is due.

#include "engine/midi/midi_port_queue.h"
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

// The preset chased before the note: that of the first track up the chain
// with a mapping or preset, when that track has a host and no warning.
const Preset* ChasedPreset(const Track& track) {
  for (const Track* t = &track; t != nullptr; t = t->GetChainHost()) {
    if (t->GetDeviceMap() == nullptr && t->GetPreset() == nullptr) continue;
    if (t->GetChainHost() == nullptr || ((t->Derived().warnings >> 8) & 0xFF) != 0) return nullptr;
    return AsPreset(t->GetPreset());
  }
  return nullptr;
}

}  // namespace

NoteOffRecord* RenderCore::PlayNote(LockToken& token, EventPlayer& player, const NoteEvent& event) {
  if (player.muted || event.IsMuted()) return nullptr;
  const auto* track = static_cast<const Track*>(player.track.Get());
  if (track == nullptr) return nullptr;
  const Track* deviceTrack = track->FindDeviceTrack();
  if (deviceTrack == nullptr || deviceTrack->GetChainHost() == nullptr || (deviceTrack->Derived().warnings & 0xFF) != 0)
    return nullptr;
  const DeviceMap* mapping = AsDeviceMap(deviceTrack->GetDeviceMap());
  if (mapping == nullptr || !NoteMapPasses(*track, event.note)) return nullptr;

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

  if (mapping->IsPluginOrReWire() || !mapping->HasMidiOutput()) return nullptr;
  const std::int32_t port = FindOutputPort(*mapping);
  MidiPortQueue* queue = OutputQueue(port);
  if (queue == nullptr) return nullptr;
  const std::int64_t t = CurrentTime() + shaped.offset;
  const std::uint8_t channel = mapping->GetOutputChannel() & 15;
  if (const Preset* preset = ChasedPreset(*track)) ChasePresetOnPort(token, t, port, *mapping, preset);

  NoteOffRecord* record = freeNoteOffs_.Take();
  record->noteOnId = std::uint32_t(queue->WriteIndex());
  queue->PushNoteOn(t, channel, shaped.note, shaped.velocity);
  record->noteOnTime = t;
  record->deviceNode = nullptr;
  record->portIndex = port;
  record->cable = mapping->GetReWireBus();
  record->channel = channel;
  record->note = shaped.note;
  record->releaseVelocity = shaped.releaseVelocity;
  record->noteOffPosition = event.length > 0 ? event.position + event.length - 1 : event.position;
  record->noteOffTime = shaped.offset / 2;
  return record;
}

void RenderCore::SendPendingNoteOff(LockToken& token, EventPlayer& player, NoteOffRecord& record) {
  if (record.deviceNode != nullptr) return;
  MidiPortQueue* queue = OutputQueue(record.portIndex);
  if (queue == nullptr) return;
  record.noteOffId = std::uint32_t(queue->WriteIndex());
  queue->PushNoteOff(record.noteOffTime, record.channel, record.note, record.releaseVelocity);
}
