#pragma once
// The program selection of the Program Preset Properties: which way the
// preset selects a program (none, a plug-in program number, a MIDI
// program change with or without the bank controllers) and the numbers
// the fields show. A MIDI program number packs the 0-based program in bits
// 0-6, the bank LSB (controller 32) in bits 7-13 and the MSB (controller 0)
// in bits 14-20; a plug-in number is the 0-based program.

#include <cstdint>
#include <string>

enum class ProgramChoiceKind { kNone, kPluginProgram, kProgramChange };

struct ProgramFields {
  std::int64_t pluginProgram = 1;  // 1..2097152
  std::int64_t midiProgram = 1;    // 1..128
  std::int64_t bankMsb = 0;        // 0..127
  std::int64_t bankLsb = 0;        // 0..127
};

struct ProgramChoice {
  ProgramChoiceKind selection = ProgramChoiceKind::kNone;
  bool msb = false;
  bool lsb = false;
};

inline constexpr std::int64_t kMaximumPluginProgram = 2097152;

// What the fields show for a program number.
ProgramFields ProgramFieldsOf(std::uint32_t number);
// The selection and bank switches a preset kind shows.
ProgramChoice ProgramChoiceOf(std::int32_t kind);
// The number the fields make while editing: both banks count whether
// their switches are on or not, so that the fields carry the number over
// when the selection changes; 0 without a selection.
std::uint32_t EditedProgramNumber(const ProgramChoice& choice, const ProgramFields& fields);
// The kind and number OK stores: a bank counts only when its switch is on.
struct PresetProgram {
  std::int32_t kind = 0;
  std::uint32_t number = 0;
};
PresetProgram StoredProgram(const ProgramChoice& choice, const ProgramFields& fields);

// The text of a library preset's data: "Contains a MIDI SysEx message (12
// bytes)" and the like; empty for a program preset kind.
std::wstring PresetDataInfo(std::int32_t kind, std::uint64_t size);
