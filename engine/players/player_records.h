#pragma once
// The small records the players and the recording capture keep per message:
// started notes waiting for their note-off, MIDI messages queued on ports,
// and the three kinds of recorded message. All of them come from the
// render core's pools so that playing rarely allocates.

#include <cstdint>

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

// Recorded messages of one pass.
struct RecordedNote : ListNode<PlayerRecordTag> {
  std::int64_t time = 0;
  std::int64_t releaseTime = 0;
  std::uint8_t channel = 0;
  std::uint8_t note = 0;
  std::uint8_t velocity = 0;
  std::uint8_t releaseVelocity = 0;
};

struct RecordedController : ListNode<PlayerRecordTag> {
  std::int64_t time = 0;
  std::uint8_t status = 0;
  std::uint8_t number = 0;
  std::uint16_t value = 0;
};

struct RecordedSysEx : ListNode<PlayerRecordTag> {
  std::int64_t time = 0;
  std::uint32_t length = 0;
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
