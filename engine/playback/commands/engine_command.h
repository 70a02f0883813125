#pragma once
// One request to the playback engine thread. Nodes are recycled through the
// queue's free list and live as long as the engine.

#include <cstdint>

#include "core/lists/intrusive_list.h"
#include "core/refs/object_ref.h"

enum class EngineCommandKind : std::uint8_t {
  ReopenDevices = 0,
  RebuildRouting = 1,
  ResetMidi = 2,
  SetPlayedObject = 3,
  SetRecordTarget = 4,
  SetMetronomeObject = 5,
  Stop = 6,
  PlayObject = 7,
  PlayCurrent = 8,
  RenderOffline = 9,
  AuditionNote = 10,
  ReleaseAudition = 11,
  SendParameter = 12,
  SetAuditionGain = 13,
  ApplyMixerLevels = 14,
  ApplySettings = 15,
};

constexpr int kEngineCommandKinds = 16;

// The bit of a kind in a drop mask.
constexpr std::uint32_t CommandBit(EngineCommandKind kind) noexcept {
  return 1u << static_cast<std::uint32_t>(kind);
}

// The kinds a post of `kind` drops from the queue first. Most kinds replace
// a queued request of their own kind; a stop drops queued play requests;
// the audition, release and parameter kinds drop nothing (two of them merge
// instead).
constexpr std::uint32_t DropMaskOf(EngineCommandKind kind) noexcept {
  switch (kind) {
    case EngineCommandKind::Stop:
      return CommandBit(EngineCommandKind::PlayObject) | CommandBit(EngineCommandKind::PlayCurrent);
    case EngineCommandKind::AuditionNote:
    case EngineCommandKind::ReleaseAudition:
    case EngineCommandKind::SendParameter:
      return 0;
    default:
      return CommandBit(kind);
  }
}

// A gain of -48 dB stands for silence.
constexpr std::int32_t kSilentGain = -4800;

struct EngineCommandTag;

struct EngineCommand : ListNode<EngineCommandTag> {
  EngineCommandKind kind = EngineCommandKind::ReopenDevices;
  std::uint8_t mergeable = 0;  // parameter commands
  ObjectRef object;            // played, record, metronome or auditioned object
  std::int64_t startPosition = 0;  // in the object's time base; -1 its current position
  ObjectRef target;     // play: track or mapping; bounce: track; audition, parameter: track
  ObjectRef port;       // the device mapping that gives the MIDI port
  ObjectRef device;     // the hosted device
  ObjectRef parameter;  // the Parameter
  // Play: bar-sync flag in the low byte; bounce: punch-range flag; audition:
  // note, velocity, release velocity in bytes 0..2; parameter: the value as
  // a fraction of 2^31.
  std::uint32_t word = 0;
  std::int32_t gain = 0;  // hundredths of a decibel
  // Audition: note duration in microseconds (0 = held); release: the delay.
  std::int64_t value = 0;

  // Empties every reference and zeroes the numbers, as a new node is.
  void Clear() noexcept;
};
