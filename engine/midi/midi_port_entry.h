#pragma once
// The records of a MIDI port's output queue: queued messages, pending
// program changes and what was last sent on each channel.

#include <atomic>
#include <cstdint>
#include <memory>

// One queued message. Channel messages carry their bytes; SysEx owns its
// bytes until the pump hands them to the port.
struct MidiPortEntry {
  std::int64_t time = 0;  // engine microseconds; 0 = as soon as possible
  std::uint8_t withdrawn = 0;  // set: dropped unsent
  std::uint8_t status = 0;     // 0 = consumed
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  std::unique_ptr<std::uint8_t[]> sysEx;
  std::int64_t length = 0;  // 3 or 2 for channel messages, the byte count for SysEx
};

constexpr std::uint8_t kNoMidiValue = 255;
constexpr std::uint8_t kProgramCancelled = 0x80;

// A program change the pump sends when it falls due, after bank select
// controllers 0 and 32 for the bank bytes that are not 255. The program
// is cancelled (bit 7) by the engine thread while the pump may read it.
struct ProgramChangeEntry {
  std::int64_t time = 0;
  std::atomic<std::uint8_t> program{kNoMidiValue};
  std::uint8_t bankMsb = kNoMidiValue;
  std::uint8_t bankLsb = kNoMidiValue;
};

// What the engine last sent on one channel of a port (255 or -1: unknown).
struct MidiPortChannelState {
  std::int64_t latestTime = 0;
  std::uint8_t used = 0;
  std::uint8_t controller0 = kNoMidiValue;
  std::uint8_t controller32 = kNoMidiValue;
  std::uint8_t bankMsb = kNoMidiValue;
  std::uint8_t bankLsb = kNoMidiValue;
  std::uint8_t program = kNoMidiValue;
  std::int16_t rpn = -1;
  std::int16_t nrpn = -1;

  // Forgets what the device was sent; the used flag stays.
  void Forget() noexcept {
    latestTime = 0;
    controller0 = controller32 = bankMsb = bankLsb = program = kNoMidiValue;
    rpn = nrpn = -1;
  }
};
