#pragma once
// What a MIDI input parser handed on, in order, as text-free records.

#include <cstdint>
#include <vector>

#include "engine/midi/midi_input_parser.h"

namespace tarvik_test {

struct ParsedEvent {
  enum Kind : std::uint8_t { Channel, SysEx, Play, Stop } kind;
  std::int64_t stamp = 0;
  std::vector<std::uint8_t> bytes;  // channel: status and data; SysEx: the message
  friend bool operator==(const ParsedEvent&, const ParsedEvent&) = default;
};

class RecordingInputEvents : public MidiInputEvents {
 public:
  void OnChannelMessage(const MidiChannelMessage& m) override {
    std::vector<std::uint8_t> bytes = {m.status, m.data1};
    if (m.length == 3) bytes.push_back(m.data2);
    events.push_back({ParsedEvent::Channel, m.stamp, bytes});
  }
  void OnSysEx(std::int64_t stamp, const std::uint8_t* bytes, std::size_t length) override {
    events.push_back({ParsedEvent::SysEx, stamp, {bytes, bytes + length}});
  }
  void OnTransport(MidiTransportCommand command) override {
    events.push_back({command == MidiTransportCommand::Play ? ParsedEvent::Play : ParsedEvent::Stop, 0, {}});
  }

  std::vector<ParsedEvent> events;
};

}  // namespace tarvik_test
