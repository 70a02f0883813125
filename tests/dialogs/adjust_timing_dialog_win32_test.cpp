// Adjust Timing on the virtual display over selected notes of an
// arrangement: OK leaves the one action the settings give when run
// directly; with Preview every change replaces the dialog's action, Cancel
// takes it back and Apply keeps a step per pass; the grid, mode and swing
// controls follow the tables; the knobs take Ctrl-clicks and drags; the
// values survive the dialog; and the dialog looks as its reference.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actions/timing/adjust_timing_action.h"
#include "dialogs/edit/adjust_timing_dialog.h"
#include "gui/knobs/knob_image_cache.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace adjust_timing_dialog_test {

using AT = AdjustTimingDialog;

// Drives the modal Adjust Timing dialog through scripts that run while it is open, then checks the
// notes and the undo history. The settings, the Preview and original-timing options and the window
// position are static to the dialog class, so they carry over from one dialog to the next; the
// fixture resets them, and several tests depend on the carrying over. A script types or clicks and
// copies what the controls show into locals of its test, and most of the expectations follow once
// Run has returned.
constexpr std::int32_t kSixteenths = 0x14;

class AdjustTimingDialogTest : public PropertyDialogTest {
 protected:
  // Without this reset a test would start from what the dialogs of an earlier test left behind. A
  // test that needs other values sets them before it opens its dialog.
  AdjustTimingDialogTest() {
    AT::Values() = AdjustTimingSettings{};
    AT::PreviewOn() = false;
    AT::FromOriginalTiming() = true;
    AT::LastPosition().Forget();
  }
  // The note is selected because the dialog works on the selection. The returned pointer lets a
  // test read the note's timing after the action has changed it.
  NoteEvent* SelectedNote(std::int64_t at, std::int64_t length) {
    auto* note = CreateEventOf<NoteEvent>();
    note->position = at;
    note->length = length;
    note->note = 60;
    note->flags = event_flags::kSelected;
    return Put(note);
  }
  // The first start, 5000, lies off the 1/16 grid, so quantizing has something to move: at full
  // strength it goes to 4096.
  void ThreeNotes() {
    for (std::int64_t at : {5000, 9000, 13500}) notes.push_back(SelectedNote(at, 3000));
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> Timing() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> timing;
    for (const NoteEvent* n : notes) timing.emplace_back(n->position, n->length);
    return timing;
  }
  // Counts by name over the whole history. An undone step stays in that list, so a test that must
  // know whether the step still applies looks at FirstUndone() too.
  int TimingSteps() const {
    int count = 0;
    for (UndoItem* i = arrangement->History().First(); i != nullptr; i = arrangement->History().Next(i))
      if (i->GetName() == L"Adjust timing") ++count;
    return count;
  }
  // Typing a value, then leaving the field.
  static void Enter(const WindowBase& dialog, int id, const wchar_t* text) {
    Type(dialog, id, text);
    // Moving the focus ends the edit, so the dialog takes the value before the script goes on.
    FocusOn(dialog, AT::kRegenerateId);
  }
  // The point is in client coordinates, as the knob centers are. SendMessageW returns after the
  // message is handled, so a script can read the changed field at once.
  static void Mouse(const WindowBase& dialog, UINT message, Point at, WPARAM keys = 0) {
    SendMessageW(H(dialog), message, keys, MAKELPARAM(at.x, at.y));
  }

  std::vector<NoteEvent*> notes;
};

TEST_F(AdjustTimingDialogTest, OkLeavesOneStepEqualToTheActionRunDirectly) {
  ThreeNotes();
  const auto before = Timing();
  AdjustTimingSettings used;
  {
    AT dialog(token, *arrangement, kSixteenths);
    ASSERT_EQ(Run(dialog, [&] {
                Enter(dialog, AT::kEditIds[AT::kStrength1], L"50");
                Enter(dialog, AT::kEditIds[AT::kStrength2], L"100");
                // Read after both strengths are in, so that the same settings can be run below
                // without the dialog.
                used = dialog.ActionSettings();
              }),
              IDOK);
    EXPECT_EQ(TimingSteps(), 1) << "Preview off: the action is performed on OK";
  }
  EXPECT_EQ(AT::Values().startStrength, 50) << "kept for the next dialog";
  EXPECT_EQ(used.grid, kSixteenths) << "grid entry 0: the editor's grid";
  EXPECT_EQ(used.quantizeMode, quantize_mode::kStartAndLength);
  EXPECT_TRUE(used.fromUnadjusted);
  const auto byDialog = Timing();
  EXPECT_NE(byDialog, before);
  // Undone first, because the direct run must start from the timing the dialog started from;
  // otherwise it would quantize notes that have already moved.
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(Timing(), before) << "the dialog's action undoes as one step";
  arrangement->PerformAction(token, std::make_unique<AdjustTimingAction>(token, TimingNesting{}, *arrangement, used));
  EXPECT_EQ(Timing(), byDialog);
}

TEST_F(AdjustTimingDialogTest, WithPreviewFiveChangesAndOkLeaveOneActionAndCancelTakesItBack) {
  ThreeNotes();
  const auto before = Timing();
  {
    AT dialog(token, *arrangement, kSixteenths);
    ASSERT_EQ(Run(dialog, [&] {
                Tick(dialog, AT::kPreviewId);
                for (const wchar_t* strength : {L"10", L"20", L"30", L"40", L"100"})
                  Enter(dialog, AT::kEditIds[AT::kStrength1], strength);
              }),
              IDOK);
  }
  // Five changes that each left a step would count five here, even before OK.
  EXPECT_EQ(TimingSteps(), 1);
  // A preview that was taken back but not replaced would still wait here as a redo step.
  EXPECT_EQ(arrangement->History().FirstUndone(), nullptr);
  EXPECT_EQ(notes[0]->position, 4096);
  const auto kept = Timing();

  {
    AT dialog(token, *arrangement, kSixteenths);
    std::vector<std::pair<std::int64_t, std::int64_t>> previewed;
    ASSERT_EQ(Run(
                  dialog,
                  [&] {
                    Choose(dialog, AT::kGridId, 5);  // 1/8
                    previewed = Timing();
                  },
                  IDCANCEL),
              IDCANCEL);
    EXPECT_NE(previewed, kept) << "Preview stays on from the last dialog";
  }
  EXPECT_EQ(Timing(), kept) << "Cancel took the preview back";
  ASSERT_NE(arrangement->History().FirstUndone(), nullptr) << "as a redo step";
  // The cancelled dialog's step is already undone, so this takes back the first dialog's step, the
  // last one still applied.
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(Timing(), before);
}

TEST_F(AdjustTimingDialogTest, AnUndoFromElsewhereStopsTheDialogFromUndoing) {
  ThreeNotes();
  // With Preview on beforehand, opening the dialog performs the action at once, which gives the
  // script a step to undo.
  AT::PreviewOn() = true;
  const auto before = Timing();
  {
    AT dialog(token, *arrangement, kSixteenths);
    ASSERT_EQ(Run(
                  dialog, [&] { ASSERT_TRUE(arrangement->History().Undo()); }, IDCANCEL),
              IDCANCEL);
  }
  EXPECT_EQ(Timing(), before);
  // When the first step is also the first undone one, no step in the history is applied any more.
  EXPECT_EQ(arrangement->History().FirstUndone(), arrangement->History().First())
      << "nothing undone twice, nothing redone";
}

TEST_F(AdjustTimingDialogTest, ApplyKeepsAStepPerPassAndSwitchesOffTheOriginalTiming) {
  ThreeNotes();
  bool originalAfterApply = true;
  {
    AT dialog(token, *arrangement, kSixteenths);
    ASSERT_EQ(Run(dialog, [&] {
                Tick(dialog, AT::kPreviewId);
                Enter(dialog, AT::kEditIds[AT::kStrength1], L"50");
                Tick(dialog, AT::kApplyId);
              }),
              IDOK);
  }
  EXPECT_EQ(TimingSteps(), 2) << "the applied pass and the final one";
  EXPECT_FALSE(AT::FromOriginalTiming());
  {
    // The first dialog's Apply cleared this option, so it is set again to let the second dialog
    // show its check box being cleared. Preview is still on from the first dialog.
    AT::FromOriginalTiming() = true;
    AT dialog(token, *arrangement, kSixteenths);
    ASSERT_EQ(Run(dialog, [&] {
                Tick(dialog, AT::kApplyId);
                Tick(dialog, AT::kApplyId);
                originalAfterApply = Checked(dialog, AT::kOriginalTimingId);
              }),
              IDOK);
  }
  EXPECT_FALSE(originalAfterApply);
  EXPECT_EQ(TimingSteps(), 2 + 3) << "one per Apply and the final one";
}

TEST_F(AdjustTimingDialogTest, GridModeAndSwingFollowTheTables) {
  ThreeNotes();
  // The three swing flags start at the opposite of what is expected, so the values checked must
  // come from the script.
  struct Shown {
    std::wstring editorEntry;
    bool swing = false;
    bool swingOnBar = true;
    bool swingOnWholeTriplet = true;
    std::wstring strengthLabel;
    bool start = false, end = true;
  } shown;
  AT dialog(token, *arrangement, 0x24);
  ASSERT_EQ(Run(dialog, [&] {
              // CB_GETLBTEXT takes no buffer size, so the array must be large enough for the
              // entry; this one needs 32 characters with its terminator.
              wchar_t text[64] = {};
              SendMessageW(Item(dialog, AT::kGridId), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
              shown.editorEntry = text;
              // The editor's code 0x24 has 4 in its low bits, so swing is open here. The bar and
              // the 1/1 Triplet chosen next both close it.
              shown.swing = Enabled(dialog, AT::kEditIds[AT::kSwing]);
              Choose(dialog, AT::kGridId, grid_choice::kBar);
              shown.swingOnBar = Enabled(dialog, AT::kEditIds[AT::kSwing]);
              Choose(dialog, AT::kGridId, 10);  // 1/1 Triplet
              shown.swingOnWholeTriplet = Enabled(dialog, AT::kEditIds[AT::kSwing]);
              Choose(dialog, AT::kModeId, quantize_mode::kEnd);
              shown.strengthLabel = Text(dialog, AT::kStrengthLabelId);
              // Field names ending in 1 belong to the start, those ending in 2 to the end.
              // Quantizing the end closes the first kind and opens the second.
              shown.start = Enabled(dialog, AT::kEditIds[AT::kStrength1]);
              shown.end = Enabled(dialog, AT::kEditIds[AT::kRandomize2]);
            }),
            IDOK);
  EXPECT_EQ(shown.editorEntry, L"Editor grid value: 1/16 Triplet");
  EXPECT_TRUE(shown.swing);
  EXPECT_FALSE(shown.swingOnBar);
  EXPECT_FALSE(shown.swingOnWholeTriplet);
  EXPECT_EQ(shown.strengthLabel, L"&Strength (end):");
  EXPECT_FALSE(shown.start);
  EXPECT_TRUE(shown.end);
  EXPECT_EQ(AT::Values().quantizeMode, quantize_mode::kEnd);
  // The row is stored, not the grid code it stands for.
  EXPECT_EQ(AT::Values().gridChoice, 10);
}

TEST_F(AdjustTimingDialogTest, MarkersOnlyShowQuantizeStartDisabledAndKeepTheStoredMode) {
  auto* marker = CreateEventOf<MarkerEvent>();
  marker->position = 5000;
  marker->flags = event_flags::kSelected;
  Put(marker);
  // A mode the list will not show for markers, so the settings read in the script tell a kept mode
  // from one overwritten by the display.
  AT::Values().quantizeMode = quantize_mode::kStartAndEnd;
  AT dialog(token, *arrangement, kSixteenths);
  int mode = -1;
  bool listEnabled = true, endEnabled = true;
  AdjustTimingSettings used;
  ASSERT_EQ(Run(dialog, [&] {
              mode = Selection(dialog, AT::kModeId);
              listEnabled = Enabled(dialog, AT::kModeId);
              endEnabled = Enabled(dialog, AT::kEditIds[AT::kStrength2]);
              used = dialog.ActionSettings();
            }),
            IDOK);
  EXPECT_FALSE(dialog.SelectionHasLength());
  EXPECT_EQ(mode, quantize_mode::kStart);
  EXPECT_FALSE(listEnabled);
  EXPECT_FALSE(endEnabled);
  EXPECT_EQ(used.quantizeMode, quantize_mode::kStartAndEnd);
  // A marker has no length, so even the start-and-end mode changes just its position.
  EXPECT_EQ(marker->position, 4096);
}

TEST_F(AdjustTimingDialogTest, KnobsTakeCtrlClicksDragsAndRightClicks) {
  ThreeNotes();
  // A nonzero value, so that the 0 read after the Ctrl-click comes from the reset and not from an
  // untouched field.
  AT::Values().endStrength = 30;
  struct Seen {
    std::wstring afterCtrl, afterDrag, afterRight, afterFine;
  } seen;
  AT dialog(token, *arrangement, kSixteenths);
  ASSERT_EQ(Run(dialog, [&] {
              const Point end = dialog.Knobs().Image(AT::kStrength2).center;
              // Ctrl is given both as a held key and as a message flag, so the press counts as a
              // Ctrl-click whichever of the two is read.
              HoldKey(VK_CONTROL, true);
              Mouse(dialog, WM_LBUTTONDOWN, end, MK_LBUTTON | MK_CONTROL);
              Mouse(dialog, WM_LBUTTONUP, end);
              HoldKey(VK_CONTROL, false);
              seen.afterCtrl = Text(dialog, AT::kEditIds[AT::kStrength2]);
              const Point swing = dialog.Knobs().Image(AT::kSwing).center;
              Mouse(dialog, WM_LBUTTONDOWN, swing, MK_LBUTTON);
              // Right by 20 and up by 20 gives (20 - (-20)) / 2 = 20. The button is still down, so
              // the text read next shows the field following the drag.
              Mouse(dialog, WM_MOUSEMOVE, {swing.x + 20, swing.y - 20}, MK_LBUTTON);
              seen.afterDrag = Text(dialog, AT::kEditIds[AT::kSwing]);
              // The left button is still held, so this gives up a drag in progress. The later -3
              // counts from 0, which shows that releasing the button does not bring the 20 back.
              Mouse(dialog, WM_RBUTTONDOWN, {swing.x + 20, swing.y - 20}, MK_LBUTTON | MK_RBUTTON);
              seen.afterRight = Text(dialog, AT::kEditIds[AT::kSwing]);
              Mouse(dialog, WM_LBUTTONUP, swing);
              HoldKey(VK_SHIFT, true);
              Mouse(dialog, WM_LBUTTONDOWN, swing, MK_LBUTTON | MK_SHIFT);
              HoldKey(VK_SHIFT, false);
              // Here dx is -6 and dy is 0, and -6 / 2 = -3.
              Mouse(dialog, WM_MOUSEMOVE, {swing.x - 6, swing.y}, MK_LBUTTON);
              Mouse(dialog, WM_LBUTTONUP, {swing.x - 6, swing.y});
              seen.afterFine = Text(dialog, AT::kEditIds[AT::kSwing]);
            }),
            IDOK);
  EXPECT_EQ(seen.afterCtrl, L"0") << "the field's default";
  EXPECT_EQ(seen.afterDrag, L"20") << "181 positions over 181 pixels of (dx - dy) / 2";
  EXPECT_EQ(seen.afterRight, L"0") << "back to the value at press";
  EXPECT_EQ(seen.afterFine, L"-3") << "Shift: one unit per two pixels";
  // A value set by a knob reaches the stored settings on OK, as a typed one does.
  EXPECT_EQ(AT::Values().swing, -3);
}

TEST_F(AdjustTimingDialogTest, ReopensWhereItWasClosed) {
  ThreeNotes();
  RECT closedAt{};
  {
    AT dialog(token, *arrangement, kSixteenths);
    ASSERT_EQ(Run(dialog, [&] {
                // SWP_NOSIZE makes the zero width and height ignored. The frame is read back
                // instead of being taken as 60, 70, so the comparison uses the place the window
                // really got.
                SetWindowPos(H(dialog), nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                closedAt = FrameOf(H(dialog));
              }),
              IDOK);
  }
  RECT openedAt{};
  // The first dialog has been destroyed by now, so its place can come only from the remembered
  // position.
  AT dialog(token, *arrangement, kSixteenths);
  ASSERT_EQ(Run(dialog, [&] { openedAt = FrameOf(H(dialog)); }), IDOK);
  EXPECT_EQ(openedAt.left, closedAt.left);
  EXPECT_EQ(openedAt.top, closedAt.top);
}

TEST_F(AdjustTimingDialogTest, LooksAsItsReference) {
  ProgramSkin().Load();  // the knobs' faces, as the program has them
  ProgramSkin().Rebuild({21, 1.0});
  ProgramKnobCache().Clear();  // knobs drawn before the skin was there
  ThreeNotes();
  // Declared before the dialog because the script writes to it by reference; it is judged after
  // the modal loop has ended.
  ShotComparison shot;
  ScriptedDialog<AT> dialog([&](ScriptedDialog<AT>& d) { shot = d.Shot("adjust_timing_dialog"); }, token,
                            *arrangement, kSixteenths);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace adjust_timing_dialog_test
