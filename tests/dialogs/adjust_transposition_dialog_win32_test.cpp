// Adjust Transposition on the virtual display over selected notes: OK moves
// them by octaves and semitones within 0..127 in one step, even by zero;
// with Preview a change replaces the previewed step instead of adding to
// it; and the dialog looks as its reference.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/edit/adjust_transposition_dialog.h"
#include "gui/knobs/knob_image_cache.h"
#include "gui/skin/skin_bitmaps.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace adjust_transposition_dialog_test {

using TD = AdjustTranspositionDialog;

// Runs the Adjust Transposition dialog over two selected notes, then checks their keys and the
// undo history. Key 60 has room to move, while 125 meets the upper limit after two semitones.
// Settings, Preview and window position are static to the dialog class, so the constructor resets
// them and a test sets what it needs before the dialog runs. Enter types a value and moves the
// focus to OK without pressing it, which ends the edit.
class AdjustTranspositionDialogTest : public PropertyDialogTest {
 protected:
  AdjustTranspositionDialogTest() {
    TD::Values() = TranspositionSettings{};
    TD::PreviewOn() = false;
    TD::LastPosition().Forget();
    for (std::uint8_t key : {60, 125}) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = 100 * key;
      note->length = 50;
      note->note = key;
      note->flags = event_flags::kSelected;
      notes.push_back(Put(note));
    }
  }
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (const NoteEvent* n : notes) keys.push_back(n->note);
    return keys;
  }
  int Steps() const { return arrangement->History().Count(); }
  static void Enter(const WindowBase& dialog, int id, const wchar_t* text) {
    Type(dialog, id, text);
    FocusOn(dialog, IDOK);
  }
  std::vector<NoteEvent*> notes;
};

TEST_F(AdjustTranspositionDialogTest, OkMovesTheNotesByOctavesAndSemitonesWithinTheKeys) {
  TD dialog(token, *arrangement);
  ASSERT_EQ(Run(dialog, [&] {
              Enter(dialog, TD::kOctavesId, L"1");
              Enter(dialog, TD::kSemitonesId, L"-5");
            }),
            IDOK);
  // One octave less five semitones is 12 - 5 = 7, so 60 becomes 67, and 125 would become 132 but
  // stops at 127.
  EXPECT_EQ(Keys(), (std::vector<int>{67, 127}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Transpose events");
  EXPECT_EQ(TD::Values().Shift(), 7);
}

TEST_F(AdjustTranspositionDialogTest, APreviewedChangeReplacesTheStepBefore) {
  TD::PreviewOn() = true;
  std::vector<int> previewed;
  TD dialog(token, *arrangement);
  ASSERT_EQ(Run(dialog, [&] {
              Enter(dialog, TD::kSemitonesId, L"2");
              Enter(dialog, TD::kSemitonesId, L"3");
              previewed = Keys();
            }),
            IDOK);
  // Added to the +2 step, +3 would give 65; from the original 60 it gives 63. The other note would
  // reach 128 and is held to 127.
  EXPECT_EQ(previewed, (std::vector<int>{63, 127}));
  EXPECT_EQ(Keys(), (std::vector<int>{63, 127}));
  EXPECT_EQ(arrangement->History().FirstUndone(), nullptr);
  ASSERT_TRUE(arrangement->History().Undo());
  // The second note returns to 125, although 127 - 3 is 124: undo restores the old key and does
  // not subtract the shift.
  EXPECT_EQ(Keys(), (std::vector<int>{60, 125})) << "one step of +3 from the notes as they were";
  EXPECT_FALSE(arrangement->History().Undo()) << "the +2 step left nothing behind";
}

TEST_F(AdjustTranspositionDialogTest, ZeroStillPerformsOneStep) {
  TD dialog(token, *arrangement);
  ASSERT_EQ(Run(dialog, [] {}), IDOK);
  EXPECT_EQ(Keys(), (std::vector<int>{60, 125}));
  // The keys are the same as before, so only the step count can show that the action ran.
  EXPECT_EQ(Steps(), 1);
}

TEST_F(AdjustTranspositionDialogTest, LooksAsItsReference) {
  ProgramSkin().Load();  // the knobs' faces, as the program has them
  ProgramSkin().Rebuild({21, 1.0});
  ProgramKnobCache().Clear();  // knobs drawn before the skin was there
  // Both values are nonzero, so the picture shows more than the state at rest.
  TD::Values() = TranspositionSettings{-1, 4};
  ShotComparison shot;
  ScriptedDialog<TD> dialog([&](ScriptedDialog<TD>& d) { shot = d.Shot("adjust_transposition_dialog"); }, token,
                            *arrangement);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace adjust_transposition_dialog_test
