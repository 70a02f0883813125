// The capture of a recording pass: the MIDI input ring and the hosted
// devices' output read into records on the engine thread, the record
// tracks of a message, and the recording-now state against the spans.

#include <cstring>
#include <mutex>

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/output_event_queue.h"
#include "devices/hosting/parameter_change_queue.h"
#include "engine/devices/midi_input_event_ring.h"
#include "engine/devices/midi_input_port.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/render_core.h"
#include "engine/playback/routing/routing_instances.h"
#include "engine/players/timed_player.h"
#include "model/devices/device_object_casts.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"

namespace {

// The filter of the record preferences that lets a message kind through.
bool RecordsKind(const EnginePreferences& p, std::uint8_t kind) noexcept {
  // System messages arrive here with their full status byte, so only 0xF0 itself matches the SysEx
  // case and 0xF1 to 0xFF are refused.
  switch (kind) {
    case 0x80:
    case 0x90: return p.recordNoteOnOff;
    case 0xA0: return p.recordPolyPressure;
    case 0xB0: return p.recordControlChange;
    case 0xC0: return p.recordProgramChange;
    case 0xD0: return p.recordChannelPressure;
    case 0xE0: return p.recordPitchBend;
    case 0xF0: return p.recordSysEx;
    default: return false;
  }
}

// A copy of a SysEx message for a second receiving track.
MidiInputEvent CopyOfSysEx(const MidiInputEvent& message) {
  MidiInputEvent copy;
  copy.time = message.time;
  copy.portIndex = message.portIndex;
  copy.status = message.status;
  // The length becomes 0 when there is no buffer, so length and pointer agree in the copy.
  copy.sysExLength = message.sysEx != nullptr ? message.sysExLength : 0;
  if (copy.sysExLength > 0) {
    copy.sysEx = std::make_unique<std::uint8_t[]>(std::size_t(copy.sysExLength));
    std::memcpy(copy.sysEx.get(), message.sysEx.get(), std::size_t(copy.sysExLength));
  }
  return copy;
}

}  // namespace

// Empties the input ring first, then polls the hosted device of each device record. The ring is
// drained even when there are no routing instances.
void Recorder::CaptureMidi(LockToken& token) {
  EngineDeviceSet* devices = core_.DeviceSet();
  if (MidiInputEventRing* ring = devices != nullptr ? devices->RecordingRing() : nullptr; ring != nullptr)
    while (MidiInputEvent* message = ring->Peek()) {
      // The message is recorded in place and popped only afterwards, because recording may take
      // its SysEx bytes out of the ring's slot. The null track makes RecordMessage look up the
      // receivers by port.
      RecordMessage(*message, nullptr);
      ring->Pop();
    }
  RoutingInstances* instances = core_.Instances();
  if (instances == nullptr) return;
  for (const DeviceRecord* record = core_.DeviceRecords().First(); record != nullptr;
       record = core_.DeviceRecords().Next(record)) {
    auto* track = static_cast<Track*>(record->track.Get());
    const DeviceMap* map = track != nullptr ? AsDeviceMap(track->GetDeviceMap()) : nullptr;
    // Only tracks whose own device map is a plug-in or ReWire map can have output to collect.
    if (map == nullptr || !map->IsPluginOrReWire()) continue;
    if (HostedDevice* device = instances->FindInstance(token, *track); device != nullptr)
      CaptureDeviceOutput(token, *record, *device);
  }
}

void Recorder::CaptureDeviceOutput(LockToken& token, const DeviceRecord& record, HostedDevice& device) {
  auto* own = static_cast<Track*>(record.track.Get());
  // Parameter changes are read before the preference test, so they are recorded even when plug-in
  // MIDI output is not.
  ParameterChange change;
  while (device.PopParameterChange(change)) RecordParameterChange(*own, change);
  if (device.Kind() != kHostedReWireDevice && !core_.preferences.recordPluginMidiOut) return;
  const std::int64_t rate = core_.EngineRate();
  OutputEvent event;
  while (device.PopOutputEvent(event)) {
    if (event.status >= 0xF0) continue;  // SysEx and system messages of device outputs are not recorded
    const std::uint8_t channel = event.status & 0x0F;
    Track* track = nullptr;
    // The search does not stop at a match, so the last table for the bus decides. Without a table,
    // or with an empty channel entry, the event goes to the device's own track.
    for (const auto& table : record.channelTables)
      if (table->bus == event.zero) track = static_cast<Track*>(table->tracks[channel].Get());
    if (track == nullptr) track = own;
    // Here the map is found through FindDeviceMap, and a track that filters on another channel
    // drops the event.
    if (const DeviceMap* map = AsDeviceMap(track->FindDeviceMap());
        map != nullptr && map->FiltersOnChannel() && map->GetInputChannel() != channel)
      continue;
    MidiInputEvent message;
    // Frames become microseconds: 24000 frames at rate 48000 give 500000. An unknown rate gives
    // time 0 rather than a division by zero.
    message.time = rate > 0 ? event.time * 1000000 / rate : 0;
    // No input port is involved. NextRecordTrack refuses a negative index, which is why the
    // receiving track is passed explicitly.
    message.portIndex = -1;
    message.status = event.status;
    message.data1 = event.data1;
    message.data2 = event.data2;
    RecordMessage(message, track);
  }
}

// Filters a message by kind, then hands it to one given track or to each track that
// NextRecordTrack finds. Note-offs leave before that loop and are handled once per message, not
// once per track.
void Recorder::RecordMessage(MidiInputEvent& message, Track* only) {
  const std::uint8_t kind = message.status >= 0xF0 ? message.status : message.status & 0xF0;
  if (!RecordsKind(core_.preferences, kind)) return;
  if (kind == 0x80 || (kind == 0x90 && message.data2 == 0)) {
    // A note-on with velocity 0 is a note-off in MIDI and carries no release velocity, so the
    // neutral 64 is filled in.
    if (kind == 0x90) message.data2 = 64;
    RecordNoteOff(message);
    return;
  }
  std::int32_t value = message.data2;
  // Program change and channel pressure have a single data byte, which is in data1.
  if (kind == 0xC0 || kind == 0xD0) value = message.data1;
  // The two 7-bit halves form a signed bend: data2 = 64 with data1 = 0 gives 0, and the range is
  // -8192 to 8191.
  if (kind == 0xE0) value = message.data2 * 128 + message.data1 - 8192;
  std::int32_t cursor = 0;
  MidiInputEvent spare;
  MidiInputEvent* current = &message;
  Track* track = only != nullptr ? only : NextRecordTrack(message, cursor);
  while (track != nullptr) {
    // The next receiver is looked up before this one records, so a SysEx copy is made only if
    // someone still needs it: three receivers cost two copies.
    Track* next = only != nullptr ? nullptr : NextRecordTrack(message, cursor);
    if (kind == 0x90) {
      RecordNoteOn(*track, message);
    } else if (kind == 0xF0) {
      // The bytes move into the first record made for the message; every
      // later receiver gets a copy of its own.
      MidiInputEvent copy = next != nullptr ? CopyOfSysEx(*current) : MidiInputEvent();
      RecordSysEx(*track, *current);
      spare = std::move(copy);
      current = &spare;
    } else {
      RecordController(*track, message, value);
    }
    track = next;
  }
}

// Returns the next receiving track for the message, or null when there are no more. The cursor is
// an index into the port's routes; start it at 0 and pass it back unchanged between calls. Nothing
// is returned unless the newest record span belongs to an arrangement.
Track* Recorder::NextRecordTrack(const MidiInputEvent& message, std::int32_t& cursor) {
  const auto& spans = core_.RecordSpans();
  if (spans.empty()) return nullptr;
  const auto* newest = static_cast<const DatabaseObject*>(spans.back().object.Get());
  if (newest == nullptr || newest->GetType() != ObjectType::Arrangement) return nullptr;
  EngineDeviceSet* devices = core_.DeviceSet();
  if (devices == nullptr) return nullptr;
  const auto inputs = devices->MidiInputs();
  if (message.portIndex < 0 || std::size_t(message.portIndex) >= inputs.size() || inputs[message.portIndex] == nullptr)
    return nullptr;
  MidiInputPort& port = *inputs[message.portIndex];
  const bool sysEx = message.status == 0xF0;
  // The lock lasts for one call only, so the cursor is checked against the current number of
  // routes each time.
  std::lock_guard<std::mutex> hold(port.lock);
  while (std::size_t(cursor) < port.routes.size()) {
    const MidiInputRoute& route = *port.routes[std::size_t(cursor)];
    ++cursor;
    auto* track = static_cast<Track*>(route.track.Get());
    // The low four bits of a SysEx status are not a channel, so the channel test is skipped for
    // it.
    if (track == nullptr || (!sysEx && !route.Accepts(message.status & 0x0F))) continue;
    if (track->GetDeviceMap() != nullptr && track->GetParameter() == nullptr) return track;
  }
  return nullptr;
}

// Works in two steps: first it raises recordingActive on players that a record span has reached,
// never lowering it here, then it reports whether the player current at the given time is
// recording.
bool Recorder::UpdateRecordingFlag(LockToken& token, std::int64_t time) {
  const auto& spans = core_.RecordSpans();
  // The first span that ends after a time (none: the end).
  auto spanAfter = [&](std::int64_t t) {
    // A span ending exactly at t is already over. The search takes the first match, so it relies
    // on the spans being in time order.
    auto it = spans.begin();
    while (it != spans.end() && it->end <= t) ++it;
    return it;
  };
  auto& players = core_.TopLevelPlayers();
  for (EventPlayer* each = players.First(); each != nullptr; each = players.Next(each)) {
    auto* p = dynamic_cast<TimedPlayer*>(each);
    if (p == nullptr) continue;  // only timed players keep recording flags
    // Stopping here relies on the list being ordered by start time.
    if (p->startTimeLessLatency >= time) break;
    const auto span = spanAfter(p->startTimeLessLatency);
    // The span must have begun before the given time and be for the same object the player plays.
    if (span == spans.end() || p->recordingActive || span->start >= time || span->object.Get() != p->object.Get())
      continue;
    const Sequence* object = p->ObjectSequence();
    bool reached = true;
    if (object != nullptr && object->IsPunchInEnabled()) {
      const std::int64_t punchIn = object->GetPunchStart();
      // With punch-in on, a player that starts beyond the punch point is not flagged; otherwise
      // the flag waits until the punch point's engine time has passed.
      reached = punchIn >= p->sourceOffset && p->ToEngineTime(token, punchIn) < time;
    }
    if (reached) p->recordingActive = true;
  }
  for (EventPlayer* each = players.First(); each != nullptr; each = players.Next(each)) {
    // The first player that has not stopped by then decides the answer alone, and one that is not
    // a timed player gives false.
    if (each->stopTime <= time) continue;
    auto* p = dynamic_cast<TimedPlayer*>(each);
    const auto span = spanAfter(time);
    return p != nullptr && p->startTimeLessLatency <= time && span != spans.end() && span->start <= time &&
           p->recordingActive;
  }
  return false;
}
