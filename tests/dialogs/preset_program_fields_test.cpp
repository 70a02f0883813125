// The program selection of a program preset: the packing of program and
// bank numbers, what a kind shows, how the fields carry a number from one
// selection to another, and what OK stores with a bank switched off.
#include <gtest/gtest.h>

#include "dialogs/properties/preset_program_fields.h"
#include "model/devices/preset.h"

namespace {

TEST(PresetProgramFieldsTest, AProgramWithBothBanksShowsItsPartsAndThePluginNumber) {
  // Program 5 (4 stored), bank MSB 1, LSB 2.
  const std::uint32_t number = 4 + 2 * 128 + 1 * 16384;
  const ProgramFields fields = ProgramFieldsOf(number);
  EXPECT_EQ(fields.midiProgram, 5);
  EXPECT_EQ(fields.bankMsb, 1);
  EXPECT_EQ(fields.bankLsb, 2);
  EXPECT_EQ(fields.pluginProgram, 16645);
  const ProgramChoice midi{ProgramChoiceKind::kProgramChange, true, true};
  EXPECT_EQ(EditedProgramNumber(midi, fields), number);
  // Switching to the plug-in number keeps 16645.
  const ProgramChoice plugin{ProgramChoiceKind::kPluginProgram, true, true};
  EXPECT_EQ(ProgramFieldsOf(EditedProgramNumber(plugin, fields)).pluginProgram, 16645);
  // "None" resets the fields to 1, 1, 0, 0.
  const ProgramFields reset = ProgramFieldsOf(EditedProgramNumber({}, fields));
  EXPECT_EQ(reset.pluginProgram, 1);
  EXPECT_EQ(reset.midiProgram, 1);
  EXPECT_EQ(reset.bankMsb, 0);
  EXPECT_EQ(reset.bankLsb, 0);
}

TEST(PresetProgramFieldsTest, TheStoredKindFollowsTheBankSwitchesAndDropsABankSwitchedOff) {
  const ProgramFields fields = ProgramFieldsOf(4 + 2 * 128 + 1 * 16384);
  struct Case {
    ProgramChoice choice;
    std::int32_t kind;
    std::uint32_t number;
  };
  const Case cases[] = {
      {{ProgramChoiceKind::kProgramChange, true, true}, preset_kind::kProgramBankBoth, 16644},
      {{ProgramChoiceKind::kProgramChange, false, true}, preset_kind::kProgramBankLsb, 4 + 256},
      {{ProgramChoiceKind::kProgramChange, true, false}, preset_kind::kProgramBankMsb, 4 + 16384},
      {{ProgramChoiceKind::kProgramChange, false, false}, preset_kind::kProgramChange, 4},
      {{ProgramChoiceKind::kPluginProgram, false, false}, preset_kind::kPluginProgram, 16644},
      {{ProgramChoiceKind::kNone, true, true}, preset_kind::kNone, 0},
  };
  for (const Case& c : cases) {
    const PresetProgram stored = StoredProgram(c.choice, fields);
    EXPECT_EQ(stored.kind, c.kind);
    EXPECT_EQ(stored.number, c.number) << c.kind;
    if (c.kind != preset_kind::kNone) {
      const ProgramChoice shown = ProgramChoiceOf(c.kind);
      EXPECT_EQ(shown.selection, c.choice.selection) << c.kind;
      EXPECT_EQ(shown.msb, c.choice.msb && c.kind != preset_kind::kPluginProgram) << c.kind;
    }
  }
  EXPECT_EQ(ProgramChoiceOf(preset_kind::kSysEx).selection, ProgramChoiceKind::kNone);
  // The largest plug-in program fits the field's range.
  ProgramFields largest;
  largest.pluginProgram = kMaximumPluginProgram;
  EXPECT_EQ(StoredProgram({ProgramChoiceKind::kPluginProgram, false, false}, largest).number, 2097151u);
}

TEST(PresetProgramFieldsTest, ALibraryPresetTellsWhatItsDataHolds) {
  EXPECT_EQ(PresetDataInfo(preset_kind::kSysEx, 12), L"Contains a MIDI SysEx message (12 bytes)");
  EXPECT_EQ(PresetDataInfo(preset_kind::kPluginState, 2048), L"Contains a plugin program file (2048 bytes)");
  EXPECT_EQ(PresetDataInfo(preset_kind::kPluginBankState, 0), L"Contains a plugin bank file (0 bytes)");
  EXPECT_EQ(PresetDataInfo(preset_kind::kLocalBank, 99), L"Links to a local plugin bank stored on the track.");
  EXPECT_EQ(PresetDataInfo(preset_kind::kProgramChange, 5), L"");
}

}  // namespace
