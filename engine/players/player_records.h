#pragma once
// The small records the players and the recording capture keep per message:
// started notes waiting for their note-off, MIDI messages queued on ports,
// and the three kinds of recorded message. All of them come from the
// render core's pools so that playing rarely allocates.

#include <cstdint>
#include <memory>

#include "core/lists/intrusive_list.h"
#include "core/refs/object_ref.h"

class StreamBuffer;

struct PlayerRecordTag;

// One started note.
struct NoteOffRecord : ListNode<PlayerRecordTag> {
  std::int64_t noteOnTime = 0;
  StreamBuffer* deviceNode = nullptr;  // the hosted device's input; null for a MIDI port
  std::int32_t portIndex = -1;         // -1 for a device
  std::uint8_t cable = 0;
  std::uint8_t channel = 0;
  std::uint8_t note = 0;
  std::uint8_t releaseVelocity = 0;
  std::int64_t noteOffPosition = 0;
  // Holds the timing offset until the note-off is due, then its engine time.
  std::int64_t noteOffTime = 0;
  std::uint32_t noteOnId = 0;
  std::uint32_t noteOffId = 0;
};

// A non-note MIDI message a player queued on a port.
struct SentControllerRecord : ListNode<PlayerRecordTag> {
  std::int64_t time = 0;
  std::int32_t portIndex = -1;
  std::uint32_t queueId = 0;
  std::uint32_t trackTag = 0;
};

// Recorded messages of one pass: what arrived at a receiving track, with
// the track's input time offset already added to the times (the commit
// subtracts it again before positions are computed). Clear() makes a
// record as new before it goes back to its pool.
struct RecordedNote : ListNode<PlayerRecordTag> {
  std::int64_t noteOnTime = 0;
  std::int64_t noteOffTime = 0;
  std::int64_t inputOffset = 0;
  ObjectRef track;
  std::int16_t portIndex = 0;  // -1 for a hosted device's output
  std::uint8_t channel = 0;
  std::uint8_t note = 0;
  std::uint8_t velocity = 0;
  std::uint8_t releaseVelocity = 0;
  bool handled = false;  // the commit has looked at the note-on

  void Clear() noexcept {
    noteOnTime = noteOffTime = inputOffset = 0;
    track.Reset();
    portIndex = 0;
    channel = note = velocity = releaseVelocity = 0;
    handled = false;
  }
};

struct RecordedController : ListNode<PlayerRecordTag> {
  std::int64_t time = 0;
  std::int64_t inputOffset = 0;
  ObjectRef track;
  std::int16_t portIndex = 0;  // -1 for a plug-in parameter change
  std::uint8_t channel = 0;    // 0 for SysEx-based values and plug-in changes
  ObjectRef parameter;
  // The MIDI value, or for a plug-in change its touch state (0 begin,
  // 1 change, 2 end).
  std::int32_t value = 0;
  float normalised = 0.0f;  // plug-in changes only

  void Clear() noexcept {
    time = inputOffset = 0;
    track.Reset();
    parameter.Reset();
    portIndex = 0;
    channel = 0;
    value = 0;
    normalised = 0.0f;
  }
};

struct RecordedSysEx : ListNode<PlayerRecordTag> {
  std::int64_t time = 0;
  std::int64_t inputOffset = 0;
  ObjectRef track;
  std::unique_ptr<std::uint8_t[]> bytes;  // F0 .. F7
  std::int64_t length = 0;

  void Clear() noexcept {
    time = inputOffset = length = 0;
    track.Reset();
    bytes.reset();
  }
};

// A parameter value chased at a player's start, due at the start position.
struct ChaseRecord : ListNode<PlayerRecordTag> {
  std::int64_t position = 0;
  ObjectRef track;
  ObjectRef deviceMap;
  ObjectRef preset;
  ObjectRef parameter;
  std::uint32_t value = 0;  // fraction of 2^31
  std::int64_t rampTargetTime = 0;  // 0 = none
  std::int64_t rampTargetValue = 0;
};
