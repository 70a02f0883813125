// The editors' note audition: one note at a time on the track's MIDI
// output port or hosted device, with its note-off scheduled or held until
// released.

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/playback/render/device_messages.h"
#include "engine/playback/render/audition_core.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

// Ends the previous note if it still sounds, then picks a hosted device or a MIDI port and sends
// the note there. Leaves in `audition_` what ReleaseAuditionNote needs to end this one.
void AuditionCore::AuditionNote(LockToken& token, const Track& track, const DeviceMap& mapping, std::uint8_t note,
                                std::uint8_t velocity, std::uint8_t releaseVelocity, std::int64_t durationUs) {
  const std::int64_t now = Now();
  const bool previous = audition_.portIndex >= 0 || audition_.deviceNode != nullptr;
  // The delay is chosen so that the release falls at now - 1, just ahead of the new note: with a
  // note-on at 1000 and now at 5000 it is 3999, which gives 4999. A note-off already past needs
  // nothing more.
  if (previous && (audition_.held || audition_.noteOffTime >= now))
    ReleaseAuditionNote(now - audition_.noteOnTime - 1);

  // A note transposed out of the MIDI range is dropped, such as 120 with a transpose of 12, but
  // the previous note has ended by then.
  const std::int32_t played = std::int32_t(note) + track.GetTotalTranspose();
  if (played < 0 || played > 127) return;
  const Preset* preset = nullptr;
  // A preset warning, kept in the second byte, only skips the chase; the note still plays.
  if (((track.Derived().warnings >> 8) & 0xFF) == 0) preset = AsPreset(track.FindPreset());
  // The state takes the note once it has somewhere to go.
  const auto takeNote = [&] {
    audition_.cable = mapping.GetReWireBus();
    audition_.channel = mapping.GetOutputChannel() & 15;
    audition_.releaseVelocity = releaseVelocity;
    audition_.note = std::uint8_t(played);
  };
  if (mapping.IsPluginOrReWire()) {
    HostedDevice* device = FindDeviceInstance(token, track);
    if (device == nullptr) return;
    takeNote();
    if (preset != nullptr) ChasePresetOnDevice(token, *device, track, mapping, preset);
    // Set before any note-off is posted, since PostAuditionNoteOff posts to this node.
    audition_.deviceNode = device->Port();
    audition_.portIndex = -1;
    audition_.noteOnTime = now;
    audition_.noteOnId = PostDeviceMidi(*audition_.deviceNode, *NewDeviceMessage(*device, now, nullptr),
                                        {std::uint8_t(0x90 | audition_.channel), audition_.note, velocity,
                                         audition_.cable},
                                        this);
    // While the note is held, the note-off time and id are left from an earlier note and must not
    // be read.
    audition_.held = durationUs <= 0;
    if (durationUs > 0) {
      audition_.noteOffTime = now + durationUs;
      audition_.noteOffId = PostAuditionNoteOff(*device, audition_.noteOffTime);
    }
    return;
  }
  if (!mapping.HasMidiOutput()) return;
  const std::int32_t port = FindOutputPort(mapping);
  MidiPortQueue* queue = OutputQueue(port);
  if (queue == nullptr) return;
  if (preset != nullptr) ChasePresetOnPort(token, now, port, mapping, preset);

  takeNote();
  // ReleaseAuditionNote looks at the device node first, so it must be null for a port note.
  audition_.deviceNode = nullptr;
  audition_.portIndex = port;
  audition_.noteOnTime = now;
  audition_.noteOnId = std::uint32_t(queue->WriteIndex());
  queue->PushNoteOn(now, audition_.channel, audition_.note, velocity);
  if (durationUs > 0) {
    audition_.held = false;
    audition_.noteOffTime = now + durationUs;
    // Read before the push, while the write index still names the slot that the note-off will
    // take.
    audition_.noteOffId = std::uint32_t(queue->WriteIndex());
    queue->PushNoteOff(audition_.noteOffTime, audition_.channel, audition_.note, releaseVelocity);
  } else {
    audition_.held = true;
  }
}

// Takes channel, note and cable from `audition_`, so these must be those of the note-on. The owner
// given is `this`, the same one that ReleaseAuditionNote withdraws by.
std::uint32_t AuditionCore::PostAuditionNoteOff(const HostedDevice& device, std::int64_t time) {
  return PostDeviceMidi(
      *audition_.deviceNode, *NewDeviceMessage(device, time, nullptr),
      {std::uint8_t(0x80 | audition_.channel), audition_.note, audition_.releaseVelocity, audition_.cable}, this);
}

void AuditionCore::ReleaseAuditionNote(std::int64_t delayUs) {
  const std::int64_t at = audition_.noteOnTime + delayUs;
  if (audition_.deviceNode != nullptr) {
    // For a note-on at 1000 and a note-off due at 1500, a delay of 200 withdraws it and posts
    // another at 1200; a delay of 600 leaves it alone. When the withdrawal fails, no second
    // note-off is posted.
    if (!audition_.held && at < audition_.noteOffTime && messagePool_.Withdraw(this, audition_.noteOffId))
      audition_.held = true;
    if (audition_.held) {
      audition_.held = false;
      audition_.noteOffTime = at;
      audition_.noteOffId =
          PostAuditionNoteOff(static_cast<DevicePort*>(audition_.deviceNode)->Device(), audition_.noteOffTime);
    }
    audition_.deviceNode = nullptr;
    return;
  }
  MidiPortQueue* queue = OutputQueue(audition_.portIndex);
  if (queue == nullptr) {
    audition_.portIndex = -1;
    return;
  }
  if (!audition_.held && at < audition_.noteOffTime) {
    MidiPortEntry& entry = queue->EntryAt(std::int32_t(audition_.noteOffId % MidiPortQueue::kCapacity));
    // Only an entry whose status is not zero makes the note held again, and so gets an earlier
    // note-off below.
    entry.withdrawn = 1;
    if (entry.status != 0) audition_.held = true;
  }
  if (audition_.held) {
    audition_.held = false;
    audition_.noteOffTime = at;
    audition_.noteOffId = std::uint32_t(queue->WriteIndex());
    queue->PushNoteOff(at, audition_.channel, audition_.note, audition_.releaseVelocity);
  }
  audition_.portIndex = -1;
}
