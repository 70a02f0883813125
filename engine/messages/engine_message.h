#pragma once
// A fixed-size timed message from a producing thread (engine thread, MIDI
// input thread) to a node on the audio thread.
//
// Records live in an EngineMessagePool and are never freed one by one: the
// consumer hands a record back by storing state 0. The state byte is the
// only field producer and consumer race on; withdrawal and consumption are
// settled by compare-and-swap on it.

#include <atomic>
#include <cstdint>

#include "core/lists/intrusive_list.h"

struct EngineMessageListTag {};

enum EngineMessageState : std::uint8_t {
  kMessageFree = 0,
  kMessagePosted = 1,
  kMessageListed = 2,    // in the consumer's time-sorted list
  kMessageTaken = 3,     // taken by a hosted device's port
  kMessageWithdrawn = 4, // the consumer drops and frees it
};

enum EngineMessageKind : std::uint8_t {
  kMessageLevel = 0,      // cubic level law
  kMessageGain = 1,       // linear gain
  kMessagePan = 2,
  kMessageParameter = 3,  // plug-in parameter value
  kMessageMidi = 4,
};

struct MidiMessageBytes {
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  std::uint8_t cable = 0;
};

struct EngineMessage : ListNode<EngineMessageListTag> {
  std::atomic<EngineMessage*> queueLink{nullptr};
  std::atomic<const void*> owner{nullptr};
  std::atomic<std::uint32_t> id{0};
  std::atomic<std::uint8_t> state{kMessageFree};
  std::uint8_t kind = 0;
  std::uint8_t ramp = 0;  // 1: the value ramps by increment from the sample time on
  std::int32_t parameterIndex = 0;
  std::int64_t sampleTime = 0;
  double increment = 0.0;
  union Payload {
    double value;  // kinds 0 to 3; a pan is stored as 1 - pan
    MidiMessageBytes midi;
  } payload{0.0};

  // Pan messages carry 1 − pan (0 left, 0.5 centre, 1 right), and a ramp's
  // increment is the change of that stored value per frame: a pan moving
  // right has a negative increment.
  void SetPan(double pan, double panPerFrame = 0.0) noexcept {
    kind = kMessagePan;
    payload.value = StoredPan(pan);
    increment = -panPerFrame;
    ramp = panPerFrame != 0.0 ? 1 : 0;
  }
  static constexpr double StoredPan(double pan) noexcept { return 1.0 - pan; }
  static constexpr double PanOfStored(double stored) noexcept { return 1.0 - stored; }

  bool IsVolume() const noexcept { return kind == kMessageLevel || kind == kMessageGain; }
  bool IsAutomation() const noexcept { return kind <= kMessagePan; }
};

using EngineMessageList = IntrusiveList<EngineMessage, EngineMessageListTag>;

// The number of records freed by consumers so far (wraps).
std::atomic<std::int32_t>& EngineMessagesFreed() noexcept;

// The next process-wide message id; never 0.
std::uint32_t NextEngineMessageId() noexcept;

// Hands a record back to its pool: unlinks it from its list, clears its
// owner, stores state 0 and counts it as freed. Consumer side only.
void FreeEngineMessage(EngineMessage* message) noexcept;
