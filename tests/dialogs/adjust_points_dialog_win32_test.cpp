// Adjust Points on the virtual display over selected curve points: the
// curve's parameter fixes the mode, its unit labels and which target and
// offset fields the edits show; typed targets keep their decimals while
// strength is rounded; the mode's other values stay untouched; the
// Clipboard option takes the first copied point's value until a target is
// typed; Cancel takes the previewed action back; the dialog looks as its
// reference.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "dialogs/edit/adjust_points_dialog.h"
#include "gui/knobs/knob_image_cache.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/copying/object_clipboard.h"
#include "model/devices/parameter.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace adjust_points_dialog_test {

using PointsDialog = AdjustPointsDialog;

// Runs the dialog modally over a curve with two selected points, one at zero and one at half the
// range. A script types into the edits or ticks boxes while the dialog is open; the checks then
// look at the points, the curve's undo history and the dialog's remembered values. Those values,
// the preview switch and the last position are static, so they outlive a dialog, and the fixture
// resets them for each test. An edit takes over its text when it loses the focus or when OK is
// pressed.
constexpr int kStrengthId = 2015;
constexpr int kOffsetId = 2006;
// Half of the full scale 2^31, which reads as 50 in percent and as 63.5 in the MIDI mode.
constexpr std::uint32_t kHalf = 0x40000000;

class AdjustPointsDialogTest : public PropertyDialogTest {
 protected:
  AdjustPointsDialogTest() {
    // Without this reset a target typed in one test would be the starting value of the next.
    PointsDialog::Values() = AdjustPointsSettings{};
    PointsDialog::PreviewOn() = false;
    PointsDialog::LastPosition().Forget();
    curve = new Sequence(token);
    curve->AttachChild(token, *project, nullptr);
    curve->SetKind(SequenceKind::Curve);
    for (std::uint32_t value : {0u, kHalf}) {
      auto* p = CreateEventOf<PointEvent>();
      // Gives the points different positions in ascending order: 100 for the value 0 and 1073841
      // for the half value.
      p->position = 100 + static_cast<std::int64_t>(value / 1000);
      p->value = value;
      p->flags = event_flags::kSelected;
      EventEditScope scope(token, *curve);
      scope.Begin();
      scope.Insert(p, nullptr);
      scope.Commit();
      points.push_back(p);
    }
    parameter = new Parameter();
    parameter->AttachChild(token, *project, nullptr);
  }
  // Emptying the clipboard needs the lock token, which a member's own destructor is not given, so
  // it is done here.
  ~AdjustPointsDialogTest() override { clipboard.Clear(token); }
  // Reads the raw values of the points, not to be confused with the dialog's static Values(),
  // which are settings.
  std::vector<std::uint32_t> Values() const {
    std::vector<std::uint32_t> v;
    for (const PointEvent* p : points) v.push_back(p->value);
    return v;
  }
  // Moving the focus to the OK button makes the edit take over its text without closing the
  // dialog. Type alone leaves the text pending.
  static void Enter(const WindowBase& dialog, int id, const wchar_t* text) {
    Type(dialog, id, text);
    FocusOn(dialog, IDOK);
  }
  Sequence* curve = nullptr;
  Parameter* parameter = nullptr;
  std::vector<PointEvent*> points;
  ObjectClipboard clipboard;
};

TEST_F(AdjustPointsDialogTest, TheCurvesParameterGivesTheModeItsUnitsAndItsOwnFields) {
  struct Case {
    const char* name;
    std::function<void()> make;  // none: the curve has no parameter
    const wchar_t* unit;
    const wchar_t* shownTarget;  // the mode's remembered target, as the edit shows it
    const wchar_t* target;
    double expected;  // both points afterwards, in the mode's unit
  } cases[] = {
      {"none", nullptr, L"%", L"100", L"37.5", 37.5},
      {"volume controller", [&] { parameter->SetMidiMessage(token, 0xB0, 7); }, L"", L"127", L"63.5", 63.5},
      {"level", [&] { parameter->SetKind(token, parameter_kind::kLevel); }, L"dB", L"0", L"-6.5", -6.5},
  };
  for (const Case& c : cases) {
    // The cases share one parameter, so the level case changes the one that the case before made a
    // volume controller; their order matters.
    if (c.make) c.make();
    PointsDialog dialog(token, *curve, c.make ? parameter : nullptr, nullptr);
    std::wstring valueUnit, offsetUnit, shown;
    ASSERT_EQ(Run(dialog, [&] {
                valueUnit = Text(dialog, PointsDialog::kValueUnitId);
                offsetUnit = Text(dialog, PointsDialog::kOffsetUnitId);
                shown = Text(dialog, PointsDialog::kValueId);
                Enter(dialog, PointsDialog::kValueId, c.target);
                // At a rounded strength of 100 both points land exactly on the target, whatever
                // they were before; at 99.6 they would stop just short of it.
                Enter(dialog, kStrengthId, L"99.6");
              }),
              IDOK)
        << c.name;
    EXPECT_EQ(valueUnit, c.unit) << c.name;
    EXPECT_EQ(offsetUnit, c.unit) << c.name;
    EXPECT_EQ(shown, c.shownTarget) << c.name;
    EXPECT_EQ(PointsDialog::Values().strength, 100) << "strength is rounded: " << c.name;
    // The points hold whole numbers, so converting back to the mode's unit needs a small
    // tolerance.
    for (std::uint32_t v : Values()) EXPECT_NEAR(PointValueInMode(dialog.Mode(), v), c.expected, 1e-4) << c.name;
    EXPECT_EQ(curve->History().Last()->GetName(), L"Adjust points") << c.name;
    // Puts the points back for the next case. The remembered settings are not part of the undo
    // step and stay, which the checks after the loop rely on.
    ASSERT_TRUE(curve->History().Undo());
  }
  // Each mode kept its own target: the later runs left the earlier ones.
  EXPECT_EQ(PointsDialog::Values().valuePercent, 37.5);
  EXPECT_EQ(PointsDialog::Values().valueMidi, 63.5);
  EXPECT_EQ(PointsDialog::Values().valueDecibel, -6.5);
}

TEST_F(AdjustPointsDialogTest, WithPreviewOneActionFollowsTheValuesAndCancelTakesItBack) {
  PointsDialog::PreviewOn() = true;
  std::vector<std::uint32_t> previewed;
  {
    PointsDialog dialog(token, *curve, nullptr, nullptr);
    ASSERT_EQ(Run(
                dialog,
                [&] {
                  Enter(dialog, kStrengthId, L"100");
                  // Each target replaces the previewed action of the one before, so 10 and 20
                  // leave no trace in the points or the history.
                  for (const wchar_t* target : {L"10", L"20", L"75"}) Enter(dialog, PointsDialog::kValueId, target);
                  Enter(dialog, kOffsetId, L"-25");
                  previewed = Values();
                },
                IDCANCEL),
            IDCANCEL);
  }
  // At full strength both points go to 75 percent, and the offset takes off 25, which leaves 50
  // percent, the half value.
  EXPECT_EQ(previewed, (std::vector<std::uint32_t>{kHalf, kHalf}));
  EXPECT_EQ(Values(), (std::vector<std::uint32_t>{0, kHalf})) << "Cancel restores the points";
  // The four fields typed with preview on still make a single step, and being undone does not
  // remove it from the count.
  EXPECT_EQ(curve->History().Count(), 1);
  EXPECT_NE(curve->History().FirstUndone(), nullptr) << "kept as a redo step";
}

TEST_F(AdjustPointsDialogTest, WithPreviewOkKeepsAValueTypedJustBefore) {
  PointsDialog::PreviewOn() = true;
  PointsDialog::Values().strength = 100;
  PointsDialog dialog(token, *curve, nullptr, nullptr);
  // No focus change follows the typing, so OK itself has to take over the text before the action
  // is kept.
  ASSERT_EQ(Run(dialog, [&] { Type(dialog, PointsDialog::kValueId, L"50"); }), IDOK);  // OK with the edit still focused
  EXPECT_EQ(Values(), (std::vector<std::uint32_t>{kHalf, kHalf}));
  EXPECT_EQ(curve->History().Count(), 1);
}

TEST_F(AdjustPointsDialogTest, TheClipboardOptionTakesACopiedPointsValueUntilATargetIsTyped) {
  parameter->SetMidiMessage(token, 0xB0, 7);
  {
    PointsDialog dialog(token, *curve, parameter, &clipboard);
    // Starts as the opposite of what is expected, so the check cannot pass if the script never
    // ran.
    bool enabled = true;
    ASSERT_EQ(Run(dialog, [&] { enabled = Enabled(dialog, PointsDialog::kClipboardId); }, IDCANCEL), IDCANCEL);
    EXPECT_FALSE(enabled) << "nothing copied";
  }
  // With the first point deselected, the copy holds just the second one. The selection is put back
  // afterwards, since the dialog works on selected points.
  points[0]->flags = 0;
  clipboard.CopySelectedEvents(token, *curve, 0);  // the point at half the range
  points[0]->flags = event_flags::kSelected;
  struct Seen {
    bool enabled = false;
    std::wstring target;
    bool checkedAfterTyping = true;
  } seen;
  {
    PointsDialog dialog(token, *curve, parameter, &clipboard);
    ASSERT_EQ(Run(
                  dialog,
                  [&] {
                    seen.enabled = Enabled(dialog, PointsDialog::kClipboardId);
                    Tick(dialog, PointsDialog::kClipboardId);
                    seen.target = Text(dialog, PointsDialog::kValueId);
                  },
                  IDCANCEL),
              IDCANCEL);
  }
  EXPECT_TRUE(seen.enabled);
  EXPECT_EQ(seen.target, L"63.5");
  // Cancel takes back changes to the points, not the options: the tick stays remembered for the
  // next dialog.
  EXPECT_TRUE(PointsDialog::Values().clipboard);
  // A remembered target that differs from the copied value, so that the text shown at opening
  // tells which of the two won.
  PointsDialog::Values().valueMidi = 10;
  PointsDialog dialog(token, *curve, parameter, &clipboard);
  std::wstring target;
  ASSERT_EQ(Run(
                dialog,
                [&] {
                  target = Text(dialog, PointsDialog::kValueId);
                  // A target typed by hand and the copied value exclude each other, so this also
                  // clears the option.
                  Enter(dialog, PointsDialog::kValueId, L"99");
                  seen.checkedAfterTyping = Checked(dialog, PointsDialog::kClipboardId);
                },
                IDCANCEL),
            IDCANCEL);
  EXPECT_EQ(target, L"63.5") << "the option on at opening takes the copied point's value";
  EXPECT_FALSE(seen.checkedAfterTyping);
  EXPECT_FALSE(PointsDialog::Values().clipboard);
  EXPECT_EQ(PointsDialog::Values().valueMidi, 99);
}

TEST_F(AdjustPointsDialogTest, LooksAsItsReference) {
  ProgramSkin().Load();  // the knobs' faces, as the program has them
  ProgramSkin().Rebuild({21, 1.0});
  ProgramKnobCache().Clear();  // knobs drawn before the skin was there
  // The level kind puts the dialog in its decibel mode, where the target set below is the one
  // shown.
  parameter->SetKind(token, parameter_kind::kLevel);
  PointsDialog::Values().valueDecibel = -12.5;
  PointsDialog::Values().strength = 50;
  ShotComparison shot;
  ScriptedDialog<PointsDialog> dialog([&](ScriptedDialog<PointsDialog>& d) { shot = d.Shot("adjust_points_dialog"); }, token, *curve,
                            parameter, nullptr);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace adjust_points_dialog_test
