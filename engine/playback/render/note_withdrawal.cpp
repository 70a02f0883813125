// A player's queued output taken back from a time on: notes that would
// start at or after it never start, notes sounding across it end there, and
// the controllers and SysEx it queued on ports from then on are dropped.
// A note-on that already went out gets its note-off shortly after it, so
// that no note is left hanging.

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/players/event_player.h"
#include "engine/playback/render/device_messages.h"
#include "engine/playback/render/render_core.h"

namespace {

// How long after a note-on that already left a port its late note-off goes.
constexpr std::int64_t kLateNoteOffMicros = 5000;

// Marks a queued port entry withdrawn; true when it was still waiting (not
// yet handed to the port).
bool WithdrawPortEntry(MidiPortQueue& queue, std::uint32_t id) noexcept {
  MidiPortEntry& entry = queue.EntryAt(std::int32_t(id % MidiPortQueue::kCapacity));
  const bool waiting = entry.status != 0 && entry.withdrawn == 0;
  entry.withdrawn = 1;
  return waiting;
}

}  // namespace

void RenderCore::WithdrawNotes(EventPlayer& player, std::int64_t time) {
  const auto noteOffOnPort = [](MidiPortQueue& queue, NoteOffRecord& r, std::int64_t at) {
    r.noteOffTime = at;
    r.noteOffId = std::uint32_t(queue.WriteIndex());
    queue.PushNoteOff(at, r.channel, r.note, r.releaseVelocity);
  };
  const auto noteOffOnDevice = [&](NoteOffRecord& r, std::int64_t at, std::int64_t extraFrames) {
    const HostedDevice& device = static_cast<DevicePort*>(r.deviceNode)->Device();
    EngineMessage* message = NewDeviceMessage(device, at, &player);
    message->sampleTime += extraFrames;
    r.noteOffTime = at;
    r.noteOffId = PostDeviceMidi(*r.deviceNode, *message,
                                 {std::uint8_t(0x80 | r.channel), r.note, r.releaseVelocity, r.cable}, &player);
  };

  // Notes not started yet: the note-on goes; one already sent is ended.
  for (NoteOffRecord* r = player.pendingNoteOffs.First(); r != nullptr; r = player.pendingNoteOffs.Next(r)) {
    if (r->noteOnTime < time) continue;
    if (r->deviceNode != nullptr) {
      if (!messagePool_.Withdraw(&player, r->noteOnId)) noteOffOnDevice(*r, r->noteOnTime, 1);
    } else if (MidiPortQueue* queue = OutputQueue(r->portIndex)) {
      if (!WithdrawPortEntry(*queue, r->noteOnId)) noteOffOnPort(*queue, *r, r->noteOnTime + kLateNoteOffMicros);
    }
  }

  for (NoteOffRecord* r = player.sentNoteOffs.First(); r != nullptr; r = player.sentNoteOffs.Next(r)) {
    const bool startsLater = r->noteOnTime >= time;
    if (!startsLater && r->noteOffTime <= time) continue;
    if (r->deviceNode != nullptr) {
      messagePool_.Withdraw(&player, r->noteOffId);
      if (!startsLater)
        noteOffOnDevice(*r, time, 0);
      else if (!messagePool_.Withdraw(&player, r->noteOnId))
        noteOffOnDevice(*r, r->noteOnTime, 1);
      continue;
    }
    MidiPortQueue* queue = OutputQueue(r->portIndex);
    if (queue == nullptr) continue;
    const bool offWaiting = WithdrawPortEntry(*queue, r->noteOffId);
    if (!startsLater) {
      if (offWaiting) noteOffOnPort(*queue, *r, time);
    } else if (!WithdrawPortEntry(*queue, r->noteOnId) && offWaiting) {
      noteOffOnPort(*queue, *r, r->noteOnTime + kLateNoteOffMicros);
    }
  }

  for (SentControllerRecord* r = player.sentControllers.First(); r != nullptr; r = player.sentControllers.Next(r))
    if (r->time >= time)
      if (MidiPortQueue* queue = OutputQueue(r->portIndex)) WithdrawPortEntry(*queue, r->queueId);
}
