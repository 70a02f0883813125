// The Parameter Properties on the virtual display: the fields a kind
// enables, the range held to the kind as the user edits it, from and to
// pulling each other when a field is left, what OK writes back, and the
// dialog's reference picture.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/properties/create_properties_dialog.h"
#include "dialogs/properties/parameter_properties_dialog.h"
#include "model/devices/parameter.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace {

using PD = ParameterPropertiesDialog;

class ParameterDialogTest : public PropertyDialogTest {
 protected:
  // 0xB0 is the MIDI status of a control change and 74 its controller number, so each test starts
  // from a parameter whose number field is enabled. The range is 0 to 127 with default 64 and no
  // zero offset.
  ParameterDialogTest() {
    PD::ForgetLastPosition();
    parameter = new Parameter();
    parameter->AttachChild(token, *project, nullptr);
    parameter->SetName(token, L"Cutoff");
    parameter->SetMidiMessage(token, 0xB0, 74);
    parameter->SetRange(token, 0, 127, 64, 0);
  }

  Parameter* parameter = nullptr;
};

TEST_F(ParameterDialogTest, AudioLevelZeroesAndDisablesTheRange) {
  PD dialog(*parameter);
  std::wstring to;
  // Each flag starts as the opposite of what is expected, so a script that never ran could not
  // pass.
  bool rangeEnabled = true, curveEnabled = true, controllerEnabled = false;
  ASSERT_EQ(Run(dialog,
                [&] {
                  controllerEnabled = Enabled(dialog, PD::kControllerId);
                  // The number is the item's position in the list, not the stored kind: item 10 is
                  // stored as kind 4.
                  Choose(dialog, PD::kKindId, 10);
                  // The field is read directly after the choice, with no move of the focus, so the
                  // kind change itself has to have emptied the range.
                  to = Text(dialog, PD::kToId);
                  rangeEnabled = Enabled(dialog, PD::kFromId);
                  curveEnabled = Enabled(dialog, PD::kRecordAsCurveId);
                }),
            IDOK);
  EXPECT_TRUE(controllerEnabled) << "a control change has its number";
  EXPECT_EQ(to, L"0");
  EXPECT_FALSE(rangeEnabled);
  EXPECT_FALSE(curveEnabled);
  EXPECT_EQ(parameter->GetKind(), 4);
  // OK stores the zeroed fields over the fixture's range: the upper end goes from 127 to 0 and the
  // default from 64 to 0.
  EXPECT_EQ(parameter->GetTo(), 0);
  EXPECT_EQ(parameter->GetDefault(), 0);
}

TEST_F(ParameterDialogTest, TheRangeFollowsTheKindAndFromAndToPullEachOther) {
  parameter->SetKind(token, 3);
  // The upper end of 300 is more than a control change can have, so choosing that kind has
  // something to cut: 300 becomes 127.
  parameter->SetRange(token, 0, 300, 20, 0);
  PD dialog(*parameter);
  std::wstring toAfterKind, fromAfterTo;
  ASSERT_EQ(Run(dialog,
                [&] {
                  Choose(dialog, PD::kKindId, 4);  // MIDI Control Change
                  toAfterKind = Text(dialog, PD::kToId);
                  Type(dialog, PD::kFromId, L"20");
                  // From and to are reconciled when a field loses the focus, so each typed value
                  // needs this step. From 20 against to 127 changes nothing; to 10 is then below
                  // from, which is pulled down to 10.
                  FocusOn(dialog, PD::kDefaultId);
                  Type(dialog, PD::kToId, L"10");
                  FocusOn(dialog, PD::kDefaultId);
                  fromAfterTo = Text(dialog, PD::kFromId);
                }),
            IDOK);
  EXPECT_EQ(toAfterKind, L"127");
  EXPECT_EQ(fromAfterTo, L"10");
  EXPECT_EQ(parameter->GetKind(), 0xB0);
  EXPECT_EQ(parameter->GetFrom(), 10);
  EXPECT_EQ(parameter->GetTo(), 10);
  // From and to both end at 10, which leaves a range without width, and the parameter is stored
  // without curve recording.
  EXPECT_FALSE(parameter->RecordsAsCurve());
}

TEST_F(ParameterDialogTest, RpnNumbersAndFlagsAreWrittenBackAndTheNoteTakesTheLsb) {
  PD dialog(*parameter);
  bool lsbWhileNote = true, lsbAfter = false, curveForPlugin = false;
  ASSERT_EQ(Run(dialog,
                [&] {
                  Choose(dialog, PD::kKindId, 9);  // Plugin Parameter
                  // From and to are both set to 5 to take away the range's width before the curve
                  // box is looked at.
                  Type(dialog, PD::kFromId, L"5");
                  FocusOn(dialog, PD::kToId);
                  Type(dialog, PD::kToId, L"5");
                  FocusOn(dialog, PD::kDefaultId);
                  curveForPlugin = Enabled(dialog, PD::kRecordAsCurveId);
                  Choose(dialog, PD::kKindId, 6);  // MIDI RPN
                  // The first tick hands the LSB to the note and disables its number field. The
                  // second tick undoes that, so the 7 typed below goes into an enabled field and
                  // the flag is stored as off.
                  Tick(dialog, PD::kNoteForLsbId);
                  lsbWhileNote = Enabled(dialog, PD::kNumberLsbId);
                  Tick(dialog, PD::kNoteForLsbId);
                  lsbAfter = Enabled(dialog, PD::kNumberLsbId);
                  Tick(dialog, PD::kDataMsbOnlyId);
                  // 300 is 0x12C, and the low eight bits kept by the property are 0x2C, which is
                  // 44.
                  Type(dialog, PD::kNumberMsbId, L"300");
                  Type(dialog, PD::kNumberLsbId, L"7");
                  Type(dialog, PD::kNameId, L"Bend range");
                }),
            IDOK);
  EXPECT_TRUE(curveForPlugin) << "a plug-in parameter records as a curve even without a range";
  EXPECT_FALSE(lsbWhileNote);
  EXPECT_TRUE(lsbAfter);
  EXPECT_EQ(parameter->GetName(), L"Bend range");
  // Item 6 of the list is stored as kind 1; the plug-in kind chosen earlier in the script leaves
  // no trace.
  EXPECT_EQ(parameter->GetKind(), 1);
  EXPECT_EQ(parameter->GetNumberMsb(), 300 & 0xFF) << "cut to the property's width";
  EXPECT_EQ(parameter->GetNumberLsb(), 7);
  EXPECT_TRUE(parameter->IsDataMsbOnly());
  EXPECT_FALSE(parameter->UsesNoteForLsb());
  EXPECT_TRUE(parameter->IsModified());
}

TEST_F(ParameterDialogTest, EachParameterOpensItsDialogWhichLooksAsItsReference) {
  parameter->SetSysExTemplate(token, L"F0 43 10 4C 00 00 7E vv F7");
  // The factory returns a base type, so dynamic_cast checks which dialog was made; it gives null
  // for another class. The dialog is destroyed at the end of this statement without being shown.
  EXPECT_NE(dynamic_cast<PD*>(CreatePropertiesDialog(token, project.get(), *parameter).get()), nullptr);
  ShotComparison shot;
  ScriptedDialog<PD> dialog([&](ScriptedDialog<PD>& d) { shot = d.Shot("parameter_dialog"); }, *parameter);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot, "parameter_dialog");
}

}  // namespace
