#pragma once
// The MIDI messages that carry one integer value of a MIDI parameter:
// 14-bit controller pairs, RPN and NRPN with data entry, poly pressure,
// control change, program change, channel pressure and pitch bend. The
// same messages go to a port queue or to a hosted device.

#include <array>
#include <cstdint>

struct MidiControllerSpec {
  std::uint8_t kind = 0xB0;   // the parameter kinds 0, 1, 2, 0xA0-0xE0
  std::uint8_t number = 0;    // controller (kinds 0, 0xB0) or note (0xA0)
  std::int16_t rpnNumber = 0; // (MSB << 7) | LSB for kinds 1 and 2
  bool dataMsbOnly = false;   // 7-bit data entry
};

struct MidiControllerMessage {
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  std::uint8_t length = 3;  // 2 for program change and channel pressure
};

struct MidiControllerMessages {
  std::array<MidiControllerMessage, 4> messages{};
  std::int32_t count = 0;
  void Add(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::uint8_t length = 3) noexcept {
    messages[std::size_t(count++)] = {status, data1, data2, length};
  }
};

// The messages for value v on `channel`. `rpn` and `nrpn` are the channel's
// current parameter numbers (-1 none): the number is sent only when it
// changes, and selecting one forgets the other. Data bytes keep their low
// seven bits. Unknown kinds give none.
MidiControllerMessages EncodeMidiController(const MidiControllerSpec& spec, std::int32_t value, std::uint8_t channel,
                                            std::int16_t& rpn, std::int16_t& nrpn);
