/*
 * Sorts a SysEx message by its header bytes alone, from the general to the specific, checking the
 * length before each deeper read.
 */
#include "engine/midi/midi_sysex_kind.h"

namespace {

constexpr std::uint8_t kNonRealTimeShared = 0x7D;
constexpr std::uint8_t kNonRealTime = 0x7E;
constexpr std::uint8_t kRealTime = 0x7F;
constexpr std::size_t kFullFrameLength = 10;
// F0 7F id sub-id-1 sub-id-2 F7: the shortest universal real-time message.
constexpr std::size_t kShortestRealTime = 6;

}  // namespace

MidiSysExClass ClassifySysEx(const std::uint8_t* m, std::size_t length) noexcept {
  if (length < 3) return {};
  if (m[1] == kNonRealTimeShared || m[1] == kNonRealTime) return {MidiSysExKind::Ignored, 0};
  // Six bytes guarantee that m[3] and m[4] lie before the closing F7.
  if (m[1] != kRealTime || length < kShortestRealTime) return {};
  const std::uint8_t id = m[2];
  // A time code message of another length falls through to the next test and is ignored.
  if (m[3] == 0x01 && m[4] == 0x01 && length == kFullFrameLength) return {MidiSysExKind::MtcFullFrame, id};
  if (m[3] != 0x06) return {MidiSysExKind::Ignored, id};
  switch (m[4]) {
    case 0x01:
    case 0x09:
      return {MidiSysExKind::MmcStop, id};
    case 0x02:
    case 0x03:
      return {MidiSysExKind::MmcPlay, id};
    default:
      return {MidiSysExKind::MmcOther, id};
  }
}
