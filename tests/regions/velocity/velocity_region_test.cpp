// The Velocity pane on a real note sequence: drawing, relative drawing,
// the Ctrl adjustment, the rectangle selection, the take-back of a right
// press, a one-row pane and the pane's choices.
#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "tests/regions/pane_menu_items.h"
#include "tests/regions/velocity/velocity_pane_fixture.h"

namespace {

using tarvik_test::VelocityPaneTest;

// In a pane 128 rows high row y is velocity 127 - y.
constexpr int kExactHeight = 128;
// Holds only at kExactHeight, where each velocity has one row: RowOf(100) is 27. At other heights
// several velocities may share a row, or several rows a velocity.
int RowOf(int velocity) { return 127 - velocity; }

// Reads the live notes through the pointers AddNote returned, so the tests also rely on a stroke
// and its undo keeping the same note objects.
std::vector<int> Velocities(const std::vector<NoteEvent*>& notes) {
  std::vector<int> values;
  for (const NoteEvent* note : notes) values.push_back(note->velocity);
  return values;
}

TEST_F(VelocityPaneTest, AStrokeDrawsTheVelocitiesItPassesInOneUndoStep) {
  const std::vector<NoteEvent*> notes = {AddNote(0, 64), AddNote(1, 64), AddNote(2, 64), AddNote(5, 64)};
  Show(kExactHeight);
  // Counted after the notes are added, so that only the stroke's own step shows in the difference.
  const std::int32_t before = Steps();
  Press(X(0.5), RowOf(100));
  Move(X(1.5), RowOf(100));
  Move(X(2.5), RowOf(100));
  Release(X(2.5), RowOf(100));
  EXPECT_EQ(Velocities(notes), (std::vector<int>{100, 100, 100, 64}));
  EXPECT_EQ(Steps(), before + 1);
  ASSERT_TRUE(sequence->History().Undo());
  EXPECT_EQ(Velocities(notes), (std::vector<int>{64, 64, 64, 64}));
}

// The pointer climbs 20 rows before it reaches the notes, and three quarters of 20 is 15, hence 64
// + 15 = 79. Alt is given at the press only, so the press decides the kind of stroke.
TEST_F(VelocityPaneTest, AltDrawingRaisesNotesByThreeQuartersOfThePointersRise) {
  const std::vector<NoteEvent*> notes = {AddNote(2, 64), AddNote(3, 64)};
  Show(kExactHeight);
  Press(X(0.2), RowOf(64), kEventAlt);
  Move(X(0.4), RowOf(84));
  Move(X(3.5), RowOf(84));
  Release(X(3.5), RowOf(84));
  EXPECT_EQ(Velocities(notes), (std::vector<int>{79, 79}));
}

// A drag of 100 columns would pull fully to the press velocity of 60, so 50 columns go half-way:
// 100 becomes 80 and 20 becomes 40. The move at 20 columns leaves no trace in the result, as each
// move reckons from the velocities at the press rather than from the last ones.
TEST_F(VelocityPaneTest, CtrlDraggingLeftPullsTheSelectedTowardThePressVelocity) {
  const std::vector<NoteEvent*> notes = {AddNote(0, 100, true), AddNote(1, 20, true), AddNote(2, 50)};
  Show(kExactHeight);
  const std::int32_t before = Steps();
  Press(X(6), RowOf(60), kEventCtrl);
  Move(X(6) - 20, RowOf(60));
  Move(X(6) - 50, RowOf(60));
  Release(X(6) - 50, RowOf(60));
  EXPECT_EQ(Velocities(notes), (std::vector<int>{80, 40, 50})) << "half-way, the unselected note kept";
  EXPECT_EQ(Steps(), before + 1);
  // Far down: an attack velocity stays at least 1.
  Press(X(6), RowOf(60), kEventCtrl);
  // Row 300 lies below the pane and reads as 127 - 300 = -173, which is 233 under the press
  // velocity. Both selected notes would fall far below zero and are held at 1.
  Move(X(6), 300);
  Release(X(6), 300);
  EXPECT_EQ(Velocities(notes), (std::vector<int>{1, 1, 50}));
}

// With 400 rows about three share a velocity, so the press row and the same row in a move must be
// turned into a velocity by the same rounding; a difference of one would shift the note.
TEST_F(VelocityPaneTest, ACtrlDragThatKeepsToThePressRowChangesNothingInATallPane) {
  NoteEvent* note = AddNote(0, 90, true);
  Show(400);
  Press(X(6), 150, kEventCtrl);
  Move(X(6), 150);
  Release(X(6), 150);
  EXPECT_EQ(note->velocity, 90);
  // Nor does an Alt stroke along the press row.
  Press(X(0.5), 150, kEventAlt);
  // The stroke stays within the first beat and so does pass over the note, which keeps 90 because
  // the rise is zero.
  Move(X(0.9), 150);
  Release(X(0.9), 150);
  EXPECT_EQ(note->velocity, 90);
}

// The single row reads as velocity 127, so an edit let through would show as a change from 90. The
// note is selected and lies under the pointer, which puts it within reach of each of the four
// kinds of drag.
TEST_F(VelocityPaneTest, APaneOfOneRowEditsNothing) {
  NoteEvent* note = AddNote(0, 90, true);
  Show(1);
  const std::int32_t before = Steps();
  for (const std::uint32_t flags : {0u, std::uint32_t(kEventCtrl), std::uint32_t(kEventShift), std::uint32_t(kEventAlt)}) {
    Press(X(0.5), 0, flags);
    Move(X(0.7), 0, flags);
    Release(X(0.7), 0, flags);
  }
  EXPECT_EQ(note->velocity, 90);
  EXPECT_EQ(Steps(), before);
}

TEST_F(VelocityPaneTest, OnlySelectedDrawingLeavesTheOtherNotes) {
  const std::vector<NoteEvent*> notes = {AddNote(0, 64, true), AddNote(1, 64), AddNote(2, 64, true)};
  Show(kExactHeight);
  // Set after Show, since the pane exists only from then on.
  Pane().SetOnlySelected(true);
  Press(X(0.5), RowOf(10));
  Move(X(2.5), RowOf(10));
  Release(X(2.5), RowOf(10));
  EXPECT_EQ(Velocities(notes), (std::vector<int>{10, 64, 10}));
}

// The rectangle spans beats 0.5 to 3.5 and velocities 40 to 80. The notes of velocity 20 and 100
// fall outside by velocity and the one at beat 6 by time; the note at beat 1, selected beforehand,
// stays selected.
TEST_F(VelocityPaneTest, AShiftDragSelectsTheNotesInsideItsTimesAndVelocities) {
  const std::vector<NoteEvent*> notes = {AddNote(0, 20), AddNote(1, 60, true), AddNote(2, 100), AddNote(3, 60),
                                         AddNote(6, 60)};
  Show(kExactHeight);
  // With snapping on, the half-beat edges of the rectangle could be moved to other times.
  view.SetSnapEnabled(false);
  Press(X(0.5), RowOf(40), kEventShift);
  Move(X(3.5), RowOf(80), kEventShift);
  Release(X(3.5), RowOf(80), kEventShift);
  std::vector<bool> selected;
  for (const NoteEvent* note : notes) selected.push_back(note->IsSelected());
  EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(VelocityPaneTest, ARightPressDuringAStrokeTakesItBack) {
  const std::vector<NoteEvent*> notes = {AddNote(0, 64), AddNote(1, 64)};
  Show(kExactHeight);
  Press(X(0.5), RowOf(120));
  Move(X(1.5), RowOf(120));
  // The notes change during the drag, before any release, so the right press has real changes to
  // take back.
  ASSERT_EQ(Velocities(notes), (std::vector<int>{120, 120}));
  RightPress(X(1.5), RowOf(120));
  EXPECT_EQ(Velocities(notes), (std::vector<int>{64, 64}));
  EXPECT_FALSE(Pane().IsDragging());
  // A move after it draws nothing.
  Move(X(0.5), RowOf(10));
  EXPECT_EQ(Velocities(notes), (std::vector<int>{64, 64}));
}

TEST_F(VelocityPaneTest, TheSlideToolDragsTheViewAndARightPressPutsItBack) {
  const std::vector<NoteEvent*> notes = {AddNote(0, 64), AddNote(1, 64)};
  Show(kExactHeight);
  view.SetTool(6);
  Press(X(4), RowOf(100));
  Move(X(3), RowOf(100));
  // X asks the view anew on each call: once the first move has scrolled it, X(2) is a column
  // further left than it was at the start. The checks therefore ask only whether the view has
  // moved, not how far.
  Move(X(2), RowOf(100));
  EXPECT_GT(view.GetVisibleStart(), 0);
  RightPress(X(2), RowOf(100));
  EXPECT_EQ(view.GetVisibleStart(), 0);
  // The same drag ended by a release keeps its scroll, in contrast to the one the right press took
  // back.
  Press(X(4), RowOf(100));
  Move(X(2), RowOf(100));
  Release(X(2), RowOf(100));
  EXPECT_GT(view.GetVisibleStart(), 0);
  EXPECT_FALSE(Pane().IsDragging());
  EXPECT_EQ(Velocities(notes), (std::vector<int>{64, 64})) << "a view drag draws nothing";
}

TEST_F(VelocityPaneTest, TheChoicesGoToTheDescriptorAndTheToggleHidesThePane) {
  NoteEvent* note = AddNote(0, 64, false, 30);
  Show(kExactHeight);
  EXPECT_TRUE(Pane().Attack());
  EXPECT_TRUE(Pane().HandleCommand(VelocityRegion::kReleaseCommand));
  EXPECT_FALSE(Settings().lastEditAttack);
  EXPECT_EQ(Pane().BarVelocity(*note), 30);
  // The scale is read only after pending signals are delivered. It then marks 64, the highlight
  // for release velocities, where attack would mark 100.
  SignalQueue::DeliverPending();
  ASSERT_GE(Pane().Scale().highlighted, 0);
  // The highlight is an index into the scale's rows, not a row itself.
  EXPECT_EQ(Pane().Scale().rows[std::size_t(Pane().Scale().highlighted)], RowOf(64));
  // The selected-only button, clicked as it tells its parents.
  WidgetEvent click;
  click.code = kEventControlClicked;
  // The click names its button by address, and sending it from the button takes the path of a real
  // click instead of calling SetOnlySelected.
  click.data1 = reinterpret_cast<std::uintptr_t>(&Pane().Buttons().Button(0));
  Pane().Buttons().Button(0).SendEvent(click);
  EXPECT_TRUE(Pane().OnlySelected());
  EXPECT_TRUE(Settings().lastEditOnlySelected);
  EXPECT_TRUE(Pane().Buttons().Button(0).IsHighlighted());
  // The third button is still lit from the release command: choosing selected notes only leaves
  // the choice of velocity alone.
  EXPECT_TRUE(Pane().Buttons().Button(2).IsHighlighted());
  EXPECT_FALSE(Pane().HandleCommand(33366));
  view.toggleVelocity = false;
  // With the view's toggle off the height comes out as 0 although 80 is asked for, which is how
  // the pane is hidden.
  EXPECT_EQ(Pane().ClampHeight(view, 80), 0);
}

TEST_F(VelocityPaneTest, TheMenusOwnItemsComeWithToolMenusAndCheckTheChoices) {
  Show(kExactHeight);
  const auto ownItems = [&](bool toolMenus) { return tarvik_test::OwnMenuItems(Pane(), toolMenus); };
  EXPECT_EQ(ownItems(false), L"");
  Pane().SetOnlySelected(true);
  Pane().SetAttack(false);
  // The items are searched rather than compared whole, so other entries and their order are left
  // open. With selected-only on and attack off, two of the three choices carry a check.
  const std::wstring items = ownItems(true);
  EXPECT_NE(items.find(L"check 33363"), std::wstring::npos) << items;
  EXPECT_NE(items.find(L"check 33365"), std::wstring::npos) << items;
  EXPECT_EQ(items.find(L"check 33364"), std::wstring::npos) << items;
  // Empties the toolbar services so that none stay in force for later tests; the expectations
  // above don't return on failure, so this line is reached even then.
  SetToolbarServices({});
}

}  // namespace
