// The Program and Library Preset Properties on the virtual display: the
// program fields carry a number from one selection to another, OK stores
// the kind the bank switches give, note names in the key fields keep the
// range ordered, a click on the keyboard moves the nearer end, a library
// preset tells what its data holds, and both look as their references.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/properties/create_properties_dialog.h"
#include "dialogs/properties/preset_properties_dialog.h"
#include "dialogs/properties/property_dialog_services.h"
#include "model/devices/preset.h"
#include "model/devices/sysex_data.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace {

using PresetDialog = PresetPropertiesDialog;

// Real dialogs are run on a preset that the fixture fills with known values, and the preset is
// checked after the button has closed them. A step given to Run works the controls while the
// dialog is open and copies what they show into locals, since the expectations come after the run.
// The constructor's state, both banks and keys 60 to 72, is the common starting point, and tests
// that run several dialogs set back whatever an earlier OK has stored. The import test also
// replaces the shared dialog services, so that file choices and error messages come from the test.
class PresetPropertiesDialogTest : public PropertyDialogTest {
 protected:
  PresetPropertiesDialogTest() {
    // The last position is kept by the dialog class, not by one dialog, so it would carry over
    // from one test to the next.
    PresetDialog::ForgetLastPosition();
    preset->AttachChild(token, *project, nullptr);
    preset->SetName(token, L"Strings");
    preset->SetKind(token, preset_kind::kProgramBankBoth);
    // The stored program counts from 0, so program 5 is 4. Bank LSB 2 adds 256 and bank MSB 1 adds
    // 16384, 16644 in all.
    preset->SetProgramNumber(token, 4 + 2 * 128 + 1 * 16384);
    preset->SetNoteRange(token, 60, 72);
  }
  // Text that is not a number also gives 0, because the flag that would tell the two apart is
  // passed as nullptr.
  static int Number(const WindowBase& dialog, int id) {
    return static_cast<int>(GetDlgItemInt(H(dialog), id, nullptr, TRUE));
  }
  // Ends the edit of a field the way leaving it does.
  static void Leave(const WindowBase& dialog, int id, const wchar_t* text) {
    // Type focuses the field before it sets the text, so the move to the name field is a real loss
    // of focus for it.
    Type(dialog, id, text);
    FocusOn(dialog, PresetDialog::kNameId);
  }
  // A push button's click, delivered before the call returns.
  static void Push(const WindowBase& dialog, int id) { SendMessageW(Item(dialog, id), BM_CLICK, 0, 0); }
  // The point is in the dialog's client coordinates. Both messages are sent, not posted, so the
  // click has been handled when this returns and the fields can be read at once. The real mouse
  // pointer does not move.
  static void Click(const PresetDialog& dialog, Point at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageW(H(dialog), WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageW(H(dialog), WM_LBUTTONUP, 0, where);
  }

  // Created before the constructor's body runs, which attaches it to the project at once; nothing
  // in the fixture deletes it.
  Preset* preset = new Preset();
};

TEST_F(PresetPropertiesDialogTest, TheFieldsCarryTheNumberAndOkStoresTheKindOfTheSwitches) {
  int program = 0, msb = 0, lsb = 0, plugin = 0, carried = 0;
  bool pluginEnabled = true;
  {
    PresetDialog dialog(*preset);
    ASSERT_EQ(Run(dialog,
                  [&] {
                    program = Number(dialog, PresetDialog::kMidiProgramId);
                    msb = Number(dialog, PresetDialog::kBankMsbId);
                    lsb = Number(dialog, PresetDialog::kBankLsbId);
                    plugin = Number(dialog, PresetDialog::kPluginNumberId);
                    // Has to be read before the Tick below, which selects the plug-in number.
                    pluginEnabled = Enabled(dialog, PresetDialog::kPluginNumberId);
                    Tick(dialog, PresetDialog::kPluginProgramId);
                    carried = Number(dialog, PresetDialog::kPluginNumberId);
                  }),
              IDOK);
  }
  EXPECT_EQ(program, 5);
  EXPECT_EQ(msb, 1);
  EXPECT_EQ(lsb, 2);
  EXPECT_EQ(plugin, 16645);
  EXPECT_FALSE(pluginEnabled);
  EXPECT_EQ(carried, 16645);
  EXPECT_EQ(preset->GetKind(), preset_kind::kPluginProgram);
  // The field shows 16645 because it counts from 1; the stored number counts from 0.
  EXPECT_EQ(preset->GetProgramNumber(), 16644);

  // The OK above stored the plug-in kind. Both banks have to be on again for the next click to
  // switch the MSB off; the number is still 16644.
  preset->SetKind(token, preset_kind::kProgramBankBoth);
  PresetDialog dialog(*preset);
  // The switch starts ticked, so one click clears it. The stored number loses 16384 and becomes
  // 260.
  ASSERT_EQ(Run(dialog, [&] { Tick(dialog, PresetDialog::kBankMsbOnId); }), IDOK);
  EXPECT_EQ(preset->GetKind(), preset_kind::kProgramBankLsb);
  EXPECT_EQ(preset->GetProgramNumber(), 4 + 2 * 128) << "the MSB dropped";
}

TEST_F(PresetPropertiesDialogTest, KeyNamesKeepTheRangeOrderedAndAClickMovesTheNearerEnd) {
  struct Case {
    int field;
    const wchar_t* text;
    KeyRange after;
  };
  // Octaves start at C-2, which is note 0, so a note is (octave + 2) * 12 plus its step: G8 is
  // 127, and D#3 and Eb3 are both 63. An end that passes the other takes it along: low 127 lifts
  // high from 72 to 127, and high 0 pulls low from 60 to 0.
  const Case cases[] = {
      {PresetDialog::kLowKeyId, L"g8", {127, 127}},
      {PresetDialog::kHighKeyId, L"D#3", {60, 63}},
      {PresetDialog::kHighKeyId, L"Eb3", {60, 63}},
      {PresetDialog::kHighKeyId, L"C-2", {0, 0}},
      {PresetDialog::kLowKeyId, L"??", {0, 72}},
  };
  for (const Case& c : cases) {
    // Each OK stores the range of its case, so the next one needs 60 to 72 again.
    preset->SetNoteRange(token, 60, 72);
    PresetDialog dialog(*preset);
    KeyRange shown;
    std::wstring low, high;
    ASSERT_EQ(Run(dialog,
                  [&] {
                    Leave(dialog, c.field, c.text);
                    shown = dialog.WorkingKeys();
                    low = Text(dialog, PresetDialog::kLowKeyId);
                    high = Text(dialog, PresetDialog::kHighKeyId);
                  }),
              IDOK);
    EXPECT_EQ(shown.low, c.after.low) << c.text;
    EXPECT_EQ(shown.high, c.after.high) << c.text;
    EXPECT_EQ(preset->GetLowNote(), c.after.low) << c.text;
    EXPECT_EQ(preset->GetHighNote(), c.after.high) << c.text;
    // The text was typed into the low field, so a high field reading G8 shows that the dialog
    // rewrites the end it moved along.
    if (c.field == PresetDialog::kLowKeyId && c.after.low == 127) EXPECT_EQ(high, L"G8");
    if (c.after.low == 0 && c.after.high == 72) EXPECT_EQ(low, L"C-2") << "unreadable text is note 0";
  }
  // A click on C2 (48), left of the range, moves the low key there.
  preset->SetNoteRange(token, 60, 72);
  PresetDialog dialog(*preset);
  std::wstring low;
  ASSERT_EQ(Run(dialog,
                [&] {
                  const Point origin = dialog.Keyboard().origin;
                  // C2 lies four octaves above C-2, and an octave has seven white keys, hence 28
                  // steps. The 2 extra pixels land just inside the key, at its left where no black
                  // key overlaps it. Note 48 is 12 away from the low end and 24 from the high end,
                  // so the low end moves.
                  Click(dialog, {origin.x + KeyRangeKeyboard::kKeyStep * 28 + 2, origin.y + 20});
                  low = Text(dialog, PresetDialog::kLowKeyId);
                }),
            IDOK);
  EXPECT_EQ(low, L"C2");
  EXPECT_EQ(preset->GetLowNote(), 48);
  EXPECT_EQ(preset->GetHighNote(), 72);
}

TEST_F(PresetPropertiesDialogTest, ALibraryPresetShowsItsDataAndKeepsItOnOk) {
  // Only the kind and the number of bytes reach the info text, so any ten bytes will do.
  const std::uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  preset->SetKind(token, preset_kind::kPluginState);
  preset->SetData(token, bytes, sizeof bytes);
  // Made through the factory, so the test also covers that a preset leads to this dialog class.
  std::unique_ptr<PropertyDialog> made = CreatePropertiesDialog(token, project.get(), *preset);
  auto* dialog = dynamic_cast<PresetDialog*>(made.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsLibraryDialog());
  std::wstring info, caption;
  ASSERT_EQ(Run(*dialog,
                [&] {
                  info = Text(*dialog, PresetDialog::kInfoId);
                  wchar_t title[64] = {};
                  GetWindowTextW(H(*dialog), title, 64);
                  caption = title;
                  Type(*dialog, PresetDialog::kNameId, L"Pad");
                }),
            IDOK);
  EXPECT_EQ(info, L"Contains a plugin program file (10 bytes)");
  EXPECT_EQ(caption, L"Library Preset Properties");
  EXPECT_EQ(preset->GetName(), L"Pad");
  EXPECT_EQ(preset->GetKind(), preset_kind::kPluginState);
  EXPECT_EQ(preset->GetDataSize(), sizeof bytes);
}

TEST_F(PresetPropertiesDialogTest, ImportKeepsAGoodFileUntilOkAndRefusesACutOne) {
  TempFolder folder;
  // Two messages, of 6 and 3 bytes. The length is given because the text contains a zero byte,
  // which would otherwise end the string early. The first 4 bytes, used for the cut file, stop
  // before the first F7.
  const std::string good("\xF0\x43\x10\x4C\x00\xF7\xF0\x41\xF7", 9);
  WriteFileBytes(folder.Path(L"good.syx"), good);
  WriteFileBytes(folder.Path(L"cut.syx"), good.substr(0, 4));
  const std::uint8_t first[3] = {0xF0, 0x01, 0xF7};
  const PresetData kept = MakeSysExData(first);
  preset->SetName(token, L"Bass: \"deep\"");
  preset->SetKind(token, preset_kind::kSysEx);
  preset->SetData(token, kept.bytes.get(), kept.size);
  std::vector<std::wstring> proposed, errors;
  std::vector<bool> saves;
  std::wstring chosen;
  PropertyDialogServices& services = ThePropertyDialogServices();
  // Stands in for the file chooser. It returns whatever chosen holds at the time of the call, so
  // the step sets chosen before each push.
  services.choosePresetFile = [&](WindowBase*, bool save, const std::wstring& name, std::int32_t kind) {
    EXPECT_EQ(kind, preset_kind::kSysEx);
    proposed.push_back(name);
    saves.push_back(save);
    return std::optional<std::wstring>(chosen);
  };
  services.showError = [&](WindowBase*, const std::wstring& text) { errors.push_back(text); };
  std::wstring afterCut, afterGood;
  // Cancel has to come first: it must leave the 3-byte message in the preset, from which the OK
  // round then starts.
  for (const int button : {IDCANCEL, IDOK}) {
    PresetDialog dialog(*preset);
    ASSERT_EQ(Run(
                  dialog,
                  [&] {
                    chosen = folder.Path(L"cut.syx");
                    Push(dialog, PresetDialog::kImportId);
                    afterCut = Text(dialog, PresetDialog::kInfoId);
                    chosen = folder.Path(L"good.syx");
                    Push(dialog, PresetDialog::kImportId);
                    afterGood = Text(dialog, PresetDialog::kInfoId);
                    chosen = folder.Path(L"out.syx");
                    // Pushed before the dialog is closed, so the export takes the data the dialog
                    // is holding, not what the preset has stored.
                    Push(dialog, PresetDialog::kExportId);
                  },
                  button),
              button);
    if (button == IDCANCEL) EXPECT_EQ(preset->GetSysExBytes().size, 3u) << "Cancel keeps the old data";
  }
  // The dialog counts the kept data, whose size comes from MakeSysExData, so the text is built
  // from kept.size and not from the 3 message bytes.
  EXPECT_EQ(afterCut, L"Contains a MIDI SysEx message (" + std::to_wstring(kept.size) + L" bytes)");
  EXPECT_NE(afterGood, afterCut);
  // One error for each round, from the cut file; the good import and the export report none.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(L"cut.syx"), std::wstring::npos);
  EXPECT_EQ(proposed[0], L"Bass deep") << "the name without the characters a file name cannot hold";
  // Each round asks for a file three times: two imports, then one export that saves.
  EXPECT_EQ(saves, (std::vector<bool>{false, false, true, false, false, true}));
  const PresetData stored = preset->GetSysExBytes();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.bytes.get()), stored.size), good);
  EXPECT_EQ(ReadFileBytes(folder.Path(L"out.syx")), good) << "Export writes the imported messages";
  // The callbacks refer to locals of this test, while the services are shared, so they are cleared
  // before those locals go.
  services = {};
}

TEST_F(PresetPropertiesDialogTest, TheDialogsLookAsTheirReferences) {
  ShotComparison program, library;
  ScriptedDialog<PresetDialog> first([&](ScriptedDialog<PresetDialog>& d) { program = d.Shot("program_preset_dialog"); }, *preset);
  ASSERT_EQ(RunModalDialog(first, main.get()), IDOK);
  ExpectLikeReference(program, "program_preset_dialog");
  const std::uint8_t message[6] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7};
  // The first dialog has closed by now, so the same preset can turn into a library preset for the
  // second picture.
  preset->SetKind(token, preset_kind::kSysEx);
  preset->SetData(token, message, sizeof message);
  ScriptedDialog<PresetDialog> second([&](ScriptedDialog<PresetDialog>& d) { library = d.Shot("library_preset_dialog"); }, *preset);
  ASSERT_EQ(RunModalDialog(second, main.get()), IDOK);
  ExpectLikeReference(library, "library_preset_dialog");
}

}  // namespace
