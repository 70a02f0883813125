// The Notes pane's keys on a real sequence: stepping the selection from
// note to note, moving by grid steps and rows, velocity and length steps
// at their limits, and Insert's duplicate with the collision walk.
#include <gtest/gtest.h>

#include "gui/widgets/widget_event.h"
#include "tests/regions/notes/notes_edit_fixture.h"

namespace {

constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr int kInsert = 0x2D, kPlus = 0xBB, kMinus = 0xBD;

class NotesKeysTest : public NotesEditTest {
 protected:
  bool Key(int key, int flags = 0) {
    const bool handled = Pane().OnKey(key, flags);
    SignalQueue::DeliverPending();
    return handled;
  }

};

TEST_F(NotesKeysTest, TheArrowsStepTheSelectionThroughTimeAndAChord) {
  NoteEvent* first = AddNote(60, 0, 100);
  NoteEvent* low = AddNote(60, 2 * kBeat, 100);
  NoteEvent* middle = AddNote(64, 2 * kBeat, 100);
  NoteEvent* high = AddNote(67, 2 * kBeat, 100);
  ShowPane();
  // Without a selection Left and Right both take the first note.
  EXPECT_TRUE(Key(kRight));
  EXPECT_TRUE(first->IsSelected());
  EXPECT_TRUE(Key(kLeft));
  EXPECT_TRUE(first->IsSelected());
  EXPECT_TRUE(Key(kRight));
  EXPECT_TRUE(low->IsSelected());
  EXPECT_FALSE(first->IsSelected());
  // Up and Down walk the chord by pitch; beyond its top nothing happens.
  Key(kUp);
  EXPECT_TRUE(middle->IsSelected());
  Key(kUp);
  EXPECT_TRUE(high->IsSelected());
  EXPECT_TRUE(Key(kUp));
  EXPECT_TRUE(high->IsSelected());
  Key(kDown);
  EXPECT_TRUE(middle->IsSelected());
  EXPECT_FALSE(high->IsSelected());
  EXPECT_EQ(Steps(), 0);
}

TEST_F(NotesKeysTest, CtrlMovesByTheGridStepAndTheRowsWithinTheirLimits) {
  NoteEvent* note = AddNote(60, 100, 100, true);
  ShowPane();
  // 100 ticks in: a step earlier would start before 0.
  EXPECT_TRUE(Key(kLeft, kKeyCtrl));
  EXPECT_EQ(note->position, 100);
  EXPECT_EQ(Steps(), 0);
  Key(kRight, kKeyCtrl);
  EXPECT_EQ(note->position, 100 + kBeat);
  EXPECT_EQ(LastStepName(), L"Move events");
  // Shift moves an octave in piano mode, Ctrl a row.
  Key(kUp, kKeyShift);
  EXPECT_EQ(note->note, 72);
  Key(kDown, kKeyCtrl);
  EXPECT_EQ(note->note, 71);
  EXPECT_EQ(Steps(), 3);
  // On the top row nothing moves up.
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    note->note = 127;
  }
  Key(kUp, kKeyCtrl);
  EXPECT_EQ(note->note, 127);
  EXPECT_EQ(Steps(), 3);
}

TEST_F(NotesKeysTest, VelocityAndLengthStepsStopAtTheirLimits) {
  struct Case {
    int velocity;
    int key;
    int expected;
  };
  const Case cases[] = {{125, kPlus, 127}, {5, kMinus, 1}, {100, kPlus, 108}, {127, kPlus, 127}};
  NoteEvent* note = AddNote(60, 0, 100, true);
  ShowPane();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      note->velocity = static_cast<std::uint8_t>(c.velocity);
    }
    EXPECT_TRUE(Key(c.key));
    EXPECT_EQ(note->velocity, c.expected);
  }
  // At full velocity + changes nothing and makes no step.
  EXPECT_EQ(Steps(), 3);
  EXPECT_EQ(LastStepName(), L"Edit attack velocity");
  // A note one grid step long does not shrink to nothing.
  Key(kMinus, kKeyCtrl);
  EXPECT_EQ(note->length, kBeat);
  Key(kPlus, kKeyCtrl);
  EXPECT_EQ(note->length, 2 * kBeat);
  EXPECT_EQ(LastStepName(), L"Resize note event");
}

TEST_F(NotesKeysTest, InsertDuplicatesAfterTheSelectionPastNotesItWouldOverlap) {
  // A bar of the selection on note 60, an existing note at the next bar.
  AddNote(60, 0, 90, true);
  AddNote(60, 3 * kBeat, 90, true);
  NoteEvent* blocker = AddNote(60, 4 * kBeat, 100);
  ShowPane();
  EXPECT_TRUE(Key(kInsert));
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[2], blocker);
  // The copies start where the blocker ends.
  EXPECT_EQ(notes[3]->position, 5 * kBeat);
  EXPECT_EQ(notes[4]->position, 8 * kBeat);
  EXPECT_TRUE(notes[3]->IsSelected() && notes[4]->IsSelected());
  EXPECT_FALSE(notes[0]->IsSelected() || notes[1]->IsSelected());
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), L"New events");
}

TEST_F(NotesKeysTest, InsertWithNothingSelectedAddsOneGridStepOnTheMiddleRow) {
  ShowPane();
  NotesRegion& pane = Pane();
  Key(kInsert);
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->position, 0);
  EXPECT_EQ(notes[0]->length, kBeat);
  EXPECT_EQ(notes[0]->velocity, 100);
  EXPECT_TRUE(notes[0]->IsSelected());
  const int top = pane.Rows().noteToRow[pane.NoteAtY(0)];
  const int bottom = pane.Rows().noteToRow[pane.NoteAtY(kPaneHeight - 1)];
  EXPECT_EQ(notes[0]->note, pane.Rows().rowToNote[(top + bottom) / 2]);
  EXPECT_EQ(LastStepName(), L"New event");
}

}  // namespace
