// The MIDI record of a parameter value: controllers, (N)RPN, channel
// messages or a SysEx message from the parameter's template.

#include <algorithm>

#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "storage/midifiles/midi_file_export.h"

namespace {

constexpr std::int64_t kFractionScale = 0x80000001LL;
constexpr std::uint32_t kFractionTop = 0x80000000u;

std::uint8_t Low7(std::int32_t value) { return static_cast<std::uint8_t>(value & 0x7F); }
std::uint8_t High7(std::int32_t value) { return static_cast<std::uint8_t>((value >> 7) & 0x7F); }

}  // namespace

void MidiFileExport::MakeParameterMessage(const Parameter* parameter, std::uint32_t fraction, std::int64_t time) {
  using namespace parameter_kind;
  // 0x80000000 is the top of every range; a larger fraction would give a
  // value past it (a controller value of 128 and more).
  fraction = std::min(fraction, kFractionTop);
  const std::uint8_t kind = parameter != nullptr ? parameter->GetKind() : kPlugin;
  const std::int32_t n = parameter != nullptr ? parameter->IntegerOf(fraction) : 0;
  const std::uint8_t lowNote = preset_ != nullptr ? preset_->GetLowNote() : 0;
  switch (kind) {
    case kController14Bit: {
      MidiEventRecord& record = events_.AddMessage(time, kind, Low7(n), High7(n));
      record.number = parameter->GetControllerNumber() & 0x7F;
      return;
    }
    case kRpn:
    case kNrpn: {
      std::int32_t number = (parameter->GetNumberMsb() & 0x7F) << 7 | (parameter->GetNumberLsb() & 0x7F);
      if (parameter->UsesNoteForLsb()) number = (number & ~0x7F) | (lowNote & 0x7F);
      MidiEventRecord& record = parameter->IsDataMsbOnly() ? events_.AddMessage(time, kind, kNoMidiData, Low7(n))
                                                           : events_.AddMessage(time, kind, Low7(n), High7(n));
      record.number = number;
      return;
    }
    // Data bytes keep to 7 bits, so a value outside the MIDI range cannot
    // turn into a status byte.
    case kPolyPressure: events_.AddMessage(time, kind, parameter->GetNoteNumber() & 0x7F, Low7(n)); return;
    case kControlChange: events_.AddMessage(time, kind, parameter->GetControllerNumber() & 0x7F, Low7(n)); return;
    case kProgramChange:
    case kChannelPressure: events_.AddMessage(time, kind, Low7(n), kNoMidiData); return;
    case kPitchBend: events_.AddMessage(time, kind, Low7(n), High7(n + 8192)); return;
    case kSysEx: {
      sysEx_.clear();
      if (deviceMap_ != nullptr) {
        parameter->BuildSysExMessage(sysEx_, deviceMap_->sysExDeviceId, deviceMap_->sysExVariable1,
                                     deviceMap_->sysExVariable2, deviceMap_->GetOutputChannel(), lowNote, n);
      } else {
        parameter->BuildSysExMessage(sysEx_, 127, 0, 0, 0, lowNote, n);
      }
      // A template that builds another message than F0 .. goes out as an
      // escape block, so it cannot break the chunk.
      if (!sysEx_.empty()) AddSysExBlock(time, sysEx_);
      return;
    }
    default:
      events_.AddMessage(time, kControlChange, 1, static_cast<std::uint8_t>(fraction * 128LL / kFractionScale));
      return;
  }
}
