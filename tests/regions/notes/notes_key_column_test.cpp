// Presses on the Notes pane's key column: the action chosen by tool and
// modifiers, the velocity across the keys, selecting a key's notes, step
// entry at the play position (advancing it, wrapping at the loop end, cut
// before the next note of the key) and the play position's grid steps.
#include <gtest/gtest.h>

#include "editor/view/timeline_services.h"
#include "regions/notes/key_column_clicks.h"
#include "tests/regions/notes/notes_edit_fixture.h"

namespace {


TEST(KeyColumnClicks, TheToolAndExactlyOneModifierChooseTheSetting) {
  NotesRegionType settings;
  settings.selectShiftClick = NotesHeaderAction::kSelectAdd;
  settings.pencilCtrlClick = NotesHeaderAction::kAddNote;
  struct Case {
    int tool;
    std::uint32_t flags;
    NotesHeaderAction expected;
  };
  // Two modifiers together match no setting, so Shift with Ctrl gives kNone instead of falling
  // back to either one. The eraser has no key column action even for a plain click.
  const Case cases[] = {
      {edit_tool::kSelect, 0, settings.selectClick},
      {edit_tool::kSelect, kEventShift, NotesHeaderAction::kSelectAdd},
      {edit_tool::kSelect, kEventShift | kEventCtrl, NotesHeaderAction::kNone},
      {edit_tool::kPencil, kEventCtrl, NotesHeaderAction::kAddNote},
      {edit_tool::kPencil, kEventAlt, settings.pencilAltClick},
      {edit_tool::kEraser, 0, NotesHeaderAction::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(HeaderActionFor(settings, c.tool, c.flags), c.expected) << c.tool << c.flags;
}

TEST(KeyColumnClicks, TheVelocityRisesAcrossTheKeys) {
  struct Case {
    int offset;
    int width;
    int expected;
  };
  // Ten pixels into forty: 1 + 10 * 126 / 39. One pixel wide: full.
  const Case cases[] = {{10, 40, 33}, {0, 40, 1}, {39, 40, 127}, {45, 40, 127}, {0, 1, 127}, {-3, 40, 1},
                        {100, 300, 43}};
  // Offsets outside the keys are clamped first, so 45 of 40 counts as 39 and -3 as 0. The division
  // truncates: 100 * 126 / 299 is 42, plus 1 makes 43. A width of one would divide by zero and
  // needs its own answer.
  for (const Case& c : cases) EXPECT_EQ(KeyColumnVelocity(c.offset, c.width), c.expected) << c.offset << "/" << c.width;
}

class NotesKeyColumnTest : public NotesEditTest {
 protected:
  // A test may install callbacks that refer to its own local variables. Those are gone once the
  // test body ends, so the services are cleared here, before the base fixtures take down the pane.
  ~NotesKeyColumnTest() override { SetTimelineServices({}); }
  // The middle of the note's row in pane coordinates: RowTop counts from the top of the content,
  // so the scroll is taken off. The pane must be shown and the note must have a row.
  int KeyY(int note) {
    NotesRegion& pane = Pane();
    const int row = pane.Rows().noteToRow[note];
    return pane.Metrics().RowTop(row) - pane.VerticalScroll() + pane.Metrics().rowHeight / 2;
  }
  // Sends a press and a release at the middle of the key, both with the same modifiers. Pending
  // signals are delivered before returning, so the next click and the checks work on the updated
  // pane.
  void ClickKey(int note, std::uint32_t flags = 0) {
    NotesRegion& pane = Pane();
    const int x = pane.KeyColumnX() + pane.KeyColumnWidth() / 2;
    WidgetEvent press{kEventLeftButton, flags, x, KeyY(note)};
    pane.OnLeftDown(press);
    WidgetEvent release{kEventLeftButton, flags | kEventReleased, x, KeyY(note)};
    pane.OnLeftUp(release);
    SignalQueue::DeliverPending();
  }
  std::int64_t Position() const { return sequence->playPosition.load(); }
  void SetPosition(std::int64_t position) { sequence->playPosition.store(position); }
};

TEST_F(NotesKeyColumnTest, SelectClicksTakeTheKeysNotes) {
  NoteEvent* a = AddNote(60, 0, 100);
  NoteEvent* b = AddNote(60, 2 * kBeat, 100);
  NoteEvent* other = AddNote(62, kBeat, 100, true);
  ShowPane();
  view.SetTool(edit_tool::kSelect);
  Settings().selectClick = NotesHeaderAction::kSelect;
  // The note on 62 starts out selected, which shows that kSelect replaces the selection while
  // kSelectAdd below keeps it.
  ClickKey(60);
  EXPECT_TRUE(a->IsSelected() && b->IsSelected());
  EXPECT_FALSE(other->IsSelected());
  Settings().selectShiftClick = NotesHeaderAction::kSelectAdd;
  ClickKey(62, kEventShift);
  EXPECT_TRUE(a->IsSelected() && b->IsSelected() && other->IsSelected());
  Settings().selectCtrlClick = NotesHeaderAction::kSelectToggle;
  ClickKey(60, kEventCtrl);
  EXPECT_FALSE(a->IsSelected() || b->IsSelected());
  EXPECT_EQ(Steps(), 0);
}

TEST_F(NotesKeyColumnTest, StepEntryAddsGridStepsAtThePlayPositionAndAdvances) {
  ShowPane();
  view.SetTool(edit_tool::kPencil);
  Settings().pencilClick = NotesHeaderAction::kAddNoteAdvance;
  Settings().pencilCtrlClick = NotesHeaderAction::kAddNote;
  // The quarter grid sets both the length and the advance: 64 goes in at kBeat, 65 at 2 * kBeat,
  // and the Ctrl click finds the position at 3 * kBeat and leaves it there. Each click is an undo
  // step of its own.
  SetPosition(kBeat);
  ClickKey(64);
  ClickKey(65);
  ClickKey(67, kEventCtrl);
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0]->position, kBeat);
  EXPECT_EQ(notes[0]->length, kBeat);
  EXPECT_EQ(notes[0]->note, 64);
  EXPECT_EQ(notes[1]->position, 2 * kBeat);
  EXPECT_EQ(notes[1]->note, 65);
  // AddNote leaves the position where it was.
  EXPECT_EQ(notes[2]->position, 3 * kBeat);
  EXPECT_EQ(Position(), 3 * kBeat);
  EXPECT_EQ(Steps(), 3);
  EXPECT_EQ(LastStepName(), L"New event");
}

TEST_F(NotesKeyColumnTest, StepEntryStopsBeforeTheKeysNextNoteAndNotInsideOne) {
  AddNote(64, kBeat + 1000, 100);
  ShowPane();
  view.SetTool(edit_tool::kPencil);
  Settings().pencilClick = NotesHeaderAction::kAddNote;
  SetPosition(kBeat);
  ClickKey(64);
  auto notes = Notes();
  ASSERT_EQ(notes.size(), 2u);
  // A full grid step would reach 2 * kBeat, but the key's next note starts 1000 after the play
  // position, so the new note is cut to 1000. It comes first in the list because it starts
  // earlier.
  EXPECT_EQ(notes[0]->length, 1000);
  // Inside the existing note nothing is entered.
  SetPosition(kBeat + 2000);
  ClickKey(64);
  EXPECT_EQ(Notes().size(), 2u);
}

TEST_F(NotesKeyColumnTest, AdvanceWrapsAtTheLoopEndAndRewindStopsAtTheStart) {
  ShowPane();
  view.SetTool(edit_tool::kPencil);
  Settings().pencilClick = NotesHeaderAction::kAdvance;
  Settings().pencilShiftClick = NotesHeaderAction::kRewind;
  {
    // The exclusive lock covers only the loop setup and is released at the end of the block,
    // before the clicks reach the pane.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sequence->SetLoopRange(token, kBeat, 4 * kBeat);
    sequence->SetLoopEnabled(token, true);
  }
  SetPosition(3 * kBeat);
  // One step from 3 * kBeat reaches the loop end itself, which already counts as outside, so the
  // position wraps to the loop start. The loop does not hold back a rewind: the next click goes
  // from kBeat to 0, and another one stays there.
  ClickKey(60);
  EXPECT_EQ(Position(), kBeat);
  ClickKey(60, kEventShift);
  EXPECT_EQ(Position(), 0);
  ClickKey(60, kEventShift);
  EXPECT_EQ(Position(), 0);
}

TEST_F(NotesKeyColumnTest, TheHeldAuditionLastsAtMostAWholeNoteAndAtLeastAShortTime) {
  std::vector<std::int64_t> durations;
  std::vector<std::int64_t> releases;
  std::uint32_t now = 1000;
  TimelineServices services;
  services.auditionNote = [&](const Track*, std::uint8_t, std::uint8_t, std::uint8_t, std::int64_t us) {
    durations.push_back(us);
  };
  services.auditionRelease = [&](std::int64_t delay) { releases.push_back(delay); };
  // The clock is read through a reference, so the test can move time on between press and release.
  // That is why it sends the two events itself instead of using ClickKey.
  services.nowMs = [&] { return now; };
  SetTimelineServices(services);
  ShowPane(true);
  view.SetTool(edit_tool::kPencil);
  Settings().pencilClick = NotesHeaderAction::kAudition;
  NotesRegion& pane = Pane();
  const int x = pane.KeyColumnX() + pane.KeyColumnWidth() / 2;
  WidgetEvent press{kEventLeftButton, 0, x, KeyY(60)};
  pane.OnLeftDown(press);
  now += 30;
  WidgetEvent release{kEventLeftButton, kEventReleased, x, KeyY(60)};
  pane.OnLeftUp(release);
  ASSERT_EQ(durations.size(), 1u);
  // A whole note at 120 quarters a minute.
  EXPECT_EQ(durations[0], 2000000);
  ASSERT_EQ(releases.size(), 1u);
  // The clock counts milliseconds, the audition times microseconds. The key was held for 30 ms,
  // and the release is delayed by the 70 ms left of a 100 ms minimum, so a quick click can still
  // be heard.
  EXPECT_EQ(releases[0], 70000);
}

}  // namespace
