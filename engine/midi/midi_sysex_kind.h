#pragma once
// What a complete SysEx message from a MIDI input is to the engine: MIDI
// machine control commands and time code full frames are taken apart,
// other universal messages are ignored, the rest is passed on. Lengths
// are checked before any byte is read: a message too short for what its
// header names is passed on like any other.

#include <cstddef>
#include <cstdint>

enum class MidiSysExKind : std::uint8_t {
  Other,          // passed on (surfaces, recording)
  Ignored,        // universal non-real-time, and real-time messages not used
  MtcFullFrame,   // F0 7F id 01 01 hh mm ss ff F7
  MmcStop,        // F0 7F id 06 01|09 ... F7
  MmcPlay,        // F0 7F id 06 02|03 ... F7
  MmcOther,       // other machine control commands
};

struct MidiSysExClass {
  MidiSysExKind kind = MidiSysExKind::Other;
  std::uint8_t deviceId = 0;  // of universal real-time messages
};

// `bytes` holds the whole message, F0 to F7.
MidiSysExClass ClassifySysEx(const std::uint8_t* bytes, std::size_t length) noexcept;
