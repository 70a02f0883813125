// Adjust Velocities on the virtual display over selected notes: strength
// and offsets give the velocities the action computes, held to 1..127 for
// attacks and 0..127 for releases; with Preview the changes update one
// action; it opens with the focus in the attack velocity; the Clipboard
// option takes the targets of a copied note and a typed target switches it
// off; and the dialog looks as its reference.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/edit/adjust_velocities_dialog.h"
#include "gui/knobs/knob_image_cache.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/copying/object_clipboard.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace adjust_velocities_dialog_test {

using VD = AdjustVelocitiesDialog;

// Runs the Adjust Velocities dialog over two selected notes and compares the attack and release
// velocities and the undo history with worked results. The scripts reach the edit fields through
// the dialog's own field table, from which this lookup takes the control id. Settings, Preview and
// window position are static to the dialog class: the fixture resets them, yet within a test they
// pass from one dialog to the next, on Cancel too for the Clipboard option. The clipboard belongs
// to the fixture and is handed only to the dialogs that test this option.
int EditOf(int field) { return kVelocityFields[static_cast<std::size_t>(field)].editId; }
// These are indexes into kVelocityFields, so their order must match that table. Names ending in 1
// concern the attack, those ending in 2 the release.
enum { kVelocity1, kVelocity2, kStrength1, kStrength2, kOffset1, kOffset2 };

class AdjustVelocitiesDialogTest : public PropertyDialogTest {
 protected:
  AdjustVelocitiesDialogTest() {
    VD::Values() = VelocitySettings{};
    VD::PreviewOn() = false;
    VD::LastPosition().Forget();
    // The two attacks lie at different distances from a common target, so a partial strength moves
    // them by different amounts. The velocity also spaces the notes, at 3000 and 9000.
    for (std::uint8_t velocity : {30, 90}) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = 100 * velocity;
      note->length = 50;
      note->note = 60;
      note->velocity = velocity;
      note->releaseVelocity = 20;
      note->flags = event_flags::kSelected;
      notes.push_back(Put(note));
    }
  }
  // A destructor's body runs before the members and the base class are destroyed, so the clipboard
  // is emptied while the rest of the fixture still stands.
  ~AdjustVelocitiesDialogTest() override { clipboard.Clear(token); }
  std::vector<std::pair<int, int>> Velocities() const {
    std::vector<std::pair<int, int>> v;
    for (const NoteEvent* n : notes) v.emplace_back(n->velocity, n->releaseVelocity);
    return v;
  }
  static void Enter(const WindowBase& dialog, int id, const wchar_t* text) {
    Type(dialog, id, text);
    FocusOn(dialog, IDOK);
  }
  std::vector<NoteEvent*> notes;
  ObjectClipboard clipboard;
};

TEST_F(AdjustVelocitiesDialogTest, StrengthAndOffsetsGiveTheVelocitiesWithinTheirLimits) {
  // The targets are the defaults, 100 for the attack and 64 for the release. Strength 50 goes half
  // the way: 30 + 70 / 2 = 65, 90 + 10 / 2 = 95 and 20 + 44 / 2 = 42. Strength 0 leaves the old
  // values to the offsets, so 30 - 127 is held to 1 and 20 - 127 to 0.
  struct Case {
    const wchar_t *strength, *offset1, *offset2;
    std::vector<std::pair<int, int>> velocities;
  } cases[] = {
      {L"100", L"0", L"0", {{100, 64}, {100, 64}}},
      {L"0", L"-127", L"-127", {{1, 0}, {1, 0}}},
      {L"50", L"0", L"0", {{65, 42}, {95, 42}}},
  };
  for (const Case& c : cases) {
    VD dialog(token, *arrangement, nullptr);
    ASSERT_EQ(Run(dialog, [&] {
                // Strengths and offsets are typed anew in each case, because the static settings
                // still hold those of the case before.
                Enter(dialog, EditOf(kStrength1), c.strength);
                Enter(dialog, EditOf(kStrength2), c.strength);
                Enter(dialog, EditOf(kOffset1), c.offset1);
                Enter(dialog, EditOf(kOffset2), c.offset2);
              }),
              IDOK);
    EXPECT_EQ(Velocities(), c.velocities) << c.strength << " " << c.offset1;
    EXPECT_EQ(arrangement->History().Last()->GetName(), L"Adjust velocities");
    // Brings back 30 and 90, so the next case does not start from this one's result.
    ASSERT_TRUE(arrangement->History().Undo());
  }
}

TEST_F(AdjustVelocitiesDialogTest, WithPreviewTheChangesUpdateOneAction) {
  VD::PreviewOn() = true;
  VD dialog(token, *arrangement, nullptr);
  std::vector<std::pair<int, int>> previewed;
  ASSERT_EQ(Run(dialog, [&] {
              for (const wchar_t* strength : {L"10", L"20", L"30", L"40", L"100"})
                Enter(dialog, EditOf(kStrength1), strength);
              previewed = Velocities();
            }),
            IDOK);
  // Only the attack strength was typed; the default release strength and offset leave the release
  // at 20.
  EXPECT_EQ(previewed, (std::vector<std::pair<int, int>>{{100, 20}, {100, 20}}));
  EXPECT_EQ(arrangement->History().Count(), 1);
  ASSERT_TRUE(arrangement->History().Undo());
  // A single undo must reach the starting velocities; with one step per change it would stop at an
  // earlier preview.
  EXPECT_EQ(Velocities(), (std::vector<std::pair<int, int>>{{30, 20}, {90, 20}}));
}

TEST_F(AdjustVelocitiesDialogTest, OpensWithTheFocusInTheAttackVelocity) {
  VD dialog(token, *arrangement, nullptr);
  int focused = 0;
  // The focus is read inside the script because the dialog's controls no longer hold it once the
  // dialog has closed.
  ASSERT_EQ(Run(dialog, [&] { focused = GetDlgCtrlID(GetFocus()); }, IDCANCEL), IDCANCEL);
  EXPECT_EQ(focused, EditOf(kVelocity1));
}

TEST_F(AdjustVelocitiesDialogTest, TheClipboardOptionTakesACopiedNotesVelocitiesUntilATargetIsTyped) {
  {
    VD dialog(token, *arrangement, &clipboard);
    // Starts as true, so the false expected below has to come from the dialog.
    bool enabled = true;
    ASSERT_EQ(Run(dialog, [&] { enabled = Enabled(dialog, VD::kClipboardId); }, IDCANCEL), IDCANCEL);
    EXPECT_FALSE(enabled) << "nothing copied";
  }
  // With the second note deselected just one note is copied, which settles whose velocities become
  // the targets. It is selected again before the next dialog.
  notes[1]->flags = 0;
  clipboard.CopySelectedEvents(token, *arrangement, 0);  // the note of attack 30, release 20
  notes[1]->flags = event_flags::kSelected;
  struct Seen {
    bool enabled = false;
    std::wstring target, release;
    bool checkedAfterTyping = true;
  } seen;
  {
    VD dialog(token, *arrangement, &clipboard);
    ASSERT_EQ(Run(
                  dialog,
                  [&] {
                    seen.enabled = Enabled(dialog, VD::kClipboardId);
                    Tick(dialog, VD::kClipboardId);
                    seen.target = Text(dialog, EditOf(kVelocity1));
                    seen.release = Text(dialog, EditOf(kVelocity2));
                  },
                  IDCANCEL),
              IDCANCEL);
  }
  EXPECT_TRUE(seen.enabled);
  EXPECT_EQ(seen.target, L"30");
  EXPECT_EQ(seen.release, L"20");
  // The dialog was cancelled, yet the option stays on in the static settings, and the next dialog
  // opens with it.
  EXPECT_TRUE(VD::Values().clipboard);
  // 77 is neither a default nor a copied velocity, so the field would show it if the option were
  // not applied on opening.
  VD::Values().velocity1 = 77;
  VD dialog(token, *arrangement, &clipboard);
  std::wstring target;
  ASSERT_EQ(Run(
                dialog,
                [&] {
                  target = Text(dialog, EditOf(kVelocity1));
                  Enter(dialog, EditOf(kVelocity1), L"99");
                  seen.checkedAfterTyping = Checked(dialog, VD::kClipboardId);
                },
                IDCANCEL),
            IDCANCEL);
  EXPECT_EQ(target, L"30") << "the option on at opening takes the copied note's velocities";
  EXPECT_FALSE(seen.checkedAfterTyping);
  // The switched-off option is stored as well, again in spite of Cancel.
  EXPECT_FALSE(VD::Values().clipboard);
}

TEST_F(AdjustVelocitiesDialogTest, LooksAsItsReference) {
  ProgramSkin().Load();  // the knobs' faces, as the program has them
  ProgramSkin().Rebuild({21, 1.0});
  ProgramKnobCache().Clear();  // knobs drawn before the skin was there
  // One attack value and one release value are set, so the picture covers a change on both sides.
  VD::Values().strength1 = 50;
  VD::Values().offset2 = -20;
  ShotComparison shot;
  ScriptedDialog<VD> dialog([&](ScriptedDialog<VD>& d) { shot = d.Shot("adjust_velocities_dialog"); }, token,
                            *arrangement, nullptr);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace adjust_velocities_dialog_test
