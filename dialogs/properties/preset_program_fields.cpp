/*
 * Translates between a preset's kind and program number and the selection, switches and fields of
 * the dialog. ProgramChoiceOf and ProgramFieldsOf lead from the preset to the dialog, and
 * StoredProgram leads back. EditedProgramNumber serves the time in between, when a changed field
 * or selection has to be shown in the other fields too.
 */
#include "dialogs/properties/preset_program_fields.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "model/devices/preset.h"

namespace {

constexpr std::uint32_t kBankMsbStep = 16384;
constexpr std::uint32_t kBankLsbStep = 128;

// Program 5 with MSB 1 and LSB 2 gives 4 + 16384 + 256 = 16644; without the MSB it gives 260.
std::uint32_t MidiProgramNumber(const ProgramFields& fields, bool withMsb, bool withLsb) {
  std::int64_t number = fields.midiProgram - 1;
  if (withMsb) number += fields.bankMsb * kBankMsbStep;
  if (withLsb) number += fields.bankLsb * kBankLsbStep;
  return static_cast<std::uint32_t>(number);
}

}  // namespace

// One number is shown both ways: 16644 is plug-in program 16645, and also MIDI program 5 with LSB
// 2 and MSB 1. Widening before the 1 is added keeps the largest 32-bit number from wrapping to 0.
// The MIDI fields leave out bits above 20.
ProgramFields ProgramFieldsOf(std::uint32_t number) {
  ProgramFields fields;
  fields.pluginProgram = static_cast<std::int64_t>(number) + 1;
  fields.midiProgram = (number & 127u) + 1;
  fields.bankLsb = (number >> 7) & 127u;
  fields.bankMsb = (number >> 14) & 127u;
  return fields;
}

ProgramChoice ProgramChoiceOf(std::int32_t kind) {
  switch (kind) {
    case preset_kind::kPluginProgram: return {ProgramChoiceKind::kPluginProgram, false, false};
    case preset_kind::kProgramChange: return {ProgramChoiceKind::kProgramChange, false, false};
    case preset_kind::kProgramBankMsb: return {ProgramChoiceKind::kProgramChange, true, false};
    case preset_kind::kProgramBankLsb: return {ProgramChoiceKind::kProgramChange, false, true};
    case preset_kind::kProgramBankBoth: return {ProgramChoiceKind::kProgramChange, true, true};
    // A kind not listed gives no selection, with both bank switches off.
    default: return {};
  }
}

std::uint32_t EditedProgramNumber(const ProgramChoice& choice, const ProgramFields& fields) {
  switch (choice.selection) {
    case ProgramChoiceKind::kPluginProgram: return static_cast<std::uint32_t>(fields.pluginProgram - 1);
    case ProgramChoiceKind::kProgramChange: return MidiProgramNumber(fields, true, true);
    default: return 0;
  }
}

// Kind and number are built from the same switches, so a bank left out of the kind is left out of
// the number as well. Without a selection both are 0.
PresetProgram StoredProgram(const ProgramChoice& choice, const ProgramFields& fields) {
  switch (choice.selection) {
    case ProgramChoiceKind::kPluginProgram:
      return {preset_kind::kPluginProgram, static_cast<std::uint32_t>(fields.pluginProgram - 1)};
    case ProgramChoiceKind::kProgramChange: {
      // The case of both switches comes first; a test of one switch alone would catch it
      // otherwise.
      const std::int32_t kind = choice.msb && choice.lsb ? preset_kind::kProgramBankBoth
                                : choice.msb           ? preset_kind::kProgramBankMsb
                                : choice.lsb           ? preset_kind::kProgramBankLsb
                                                       : preset_kind::kProgramChange;
      return {kind, MidiProgramNumber(fields, choice.msb, choice.lsb)};
    }
    default: return {};
  }
}

std::wstring PresetDataInfo(std::int32_t kind, std::uint64_t size) {
  switch (kind) {
    case preset_kind::kSysEx: return fmt::format(L"Contains a MIDI SysEx message ({} bytes)", size);
    case preset_kind::kPluginState: return fmt::format(L"Contains a plugin program file ({} bytes)", size);
    case preset_kind::kPluginBankState: return fmt::format(L"Contains a plugin bank file ({} bytes)", size);
    case preset_kind::kLocalBank: return L"Links to a local plugin bank stored on the track.";
    default: return {};
  }
}
