/*
 * Turns one integer value into at most four short MIDI messages, picked by the parameter kind. The
 * caller's rpn and nrpn carry the selected parameter from one call to the next, so calls for a
 * channel must be made in the order in which their messages are sent.
 */
#include "engine/midi/midi_controller_encoding.h"

namespace {

constexpr std::uint8_t kController14Bit = 0;
constexpr std::uint8_t kRpn = 1;
constexpr std::uint8_t kNrpn = 2;

std::uint8_t Low7(std::int32_t v) { return std::uint8_t(std::uint32_t(v) & 0x7F); }

}  // namespace

MidiControllerMessages EncodeMidiController(const MidiControllerSpec& spec, std::int32_t v, std::uint8_t channel,
                                            std::int16_t& rpn, std::int16_t& nrpn) {
  MidiControllerMessages out;
  const std::uint8_t ch = channel & 15;
  const auto status = [ch](std::uint8_t kind) { return std::uint8_t(kind | ch); };
  switch (spec.kind) {
    case kController14Bit:
      // The low half goes first, on the controller 32 above: v = 300 sends 44 there, then 2 on the
      // controller itself.
      out.Add(status(0xB0), std::uint8_t((spec.number + 32) & 0x7F), Low7(v));
      out.Add(status(0xB0), spec.number & 0x7F, Low7(v >> 7));
      break;
    case kRpn:
    case kNrpn: {
      std::int16_t& current = spec.kind == kRpn ? rpn : nrpn;
      std::int16_t& other = spec.kind == kRpn ? nrpn : rpn;
      if (current != spec.rpnNumber) {
        current = spec.rpnNumber;
        // No parameter number from 0 to 16383 equals -1, so going back to the other kind sends its
        // number again.
        other = -1;
        out.Add(status(0xB0), spec.kind == kRpn ? 101 : 99, Low7(spec.rpnNumber >> 7));
        out.Add(status(0xB0), spec.kind == kRpn ? 100 : 98, Low7(spec.rpnNumber));
      }
      if (spec.dataMsbOnly) {
        out.Add(status(0xB0), 38, 0);
        out.Add(status(0xB0), 6, Low7(v));
      } else {
        out.Add(status(0xB0), 38, Low7(v));
        out.Add(status(0xB0), 6, Low7(v >> 7));
      }
      break;
    }
    case 0xA0:
      out.Add(status(0xA0), spec.number & 0x7F, Low7(v));
      break;
    case 0xB0:
      out.Add(status(0xB0), spec.number & 0x7F, Low7(v));
      break;
    case 0xC0:
    case 0xD0:
      out.Add(status(spec.kind), Low7(v), 0, 2);
      break;
    case 0xE0:
      // The value is signed around the centre. Adding 8192 changes only the high byte: v = 0 gives
      // 0 and 64, v = -1 gives 127 and 63, v = -8192 gives 0 and 0.
      out.Add(status(0xE0), Low7(v), Low7((v + 8192) >> 7));
      break;
    default:
      break;
  }
  return out;
}
