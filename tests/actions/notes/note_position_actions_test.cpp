/*
 * Notes are resized at either end, moved, copied and split, with the limits set by neighbouring
 * notes, minimum lengths and the rows of a drum editor. The actions work on the selected notes;
 * unselected ones serve as obstacles or as proof that they are left alone. Each test works out
 * positions by hand from a few notes, performs the action through the history and checks that undo
 * restores the layout.
 */
#include <gtest/gtest.h>

#include "actions/curves/event_set_actions.h"
#include "actions/notes/move_note_events_action.h"
#include "actions/notes/resize_note_actions.h"
#include "actions/notes/split_note_events_action.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

using NotePositionTest = ActionTest;

TEST_F(NotePositionTest, ResizingTheStartKeepsTheEndAndStopsAtTheSamePitch) {
  struct Case {
    const char* name;
    std::int64_t delta, minimum;
    bool blockerSamePitch;  // a note at 0..300 before the resized one
    std::pair<std::int64_t, std::int64_t> expected;
  };
  // The resized note lasts from 500 to 600 and its end is fixed. Moving the start by 200 would
  // pass that end, so it halts at 590 to leave the minimum of 10. Moving it by -400 would reach
  // 100, but the note of the same pitch ends at 300.
  const Case cases[] = {
      {"not before 0", -1000, 0, false, {0, 600}},
      {"minimum length", 200, 10, false, {590, 10}},
      {"stops at the same pitch", -400, 0, true, {300, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEvents();
    // At pitch 61 the earlier note is no obstacle, so the first case can go all the way to 0.
    Note(0, 300, false, c.blockerSamePitch ? 60 : 61);
    NoteEvent* n = Note(500, 100, true, 60);
    Perform(std::make_unique<ResizeNoteStartAction>(token, *arrangement, c.delta, c.minimum));
    EXPECT_EQ(std::make_pair(n->position, n->length), c.expected);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(std::make_pair(n->position, n->length), std::make_pair(std::int64_t{500}, std::int64_t{100}));
    arrangement->History().Clear();
  }
}

TEST_F(NotePositionTest, ResizingTheEndStopsAtTheNextNoteOfTheSamePitch) {
  struct Case {
    const char* name;
    std::int64_t delta, minimum, base;
    std::vector<std::int64_t> lengths;  // of the selected notes at 0 (pitch 60) and 100 (pitch 62)
  };
  // With a base of 0 the delta is added to each length. Otherwise lengths scale by (base + delta)
  // / base: -500 on 1000 halves 40 and 100 to 20 and 50. A scale of zero leaves the lengths as
  // they were.
  const Case cases[] = {
      {"plain", 1000, 0, 0, {500, 1100}},  // the first stops at the next 60 at 500
      {"proportional half", -500, 5, 1000, {20, 50}},
      {"proportional to nothing", -1000, 0, 1000, {40, 100}},
      {"never below the minimum", -100, 30, 0, {30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEvents();
    NoteEvent* a = Note(0, 40, true, 60);
    NoteEvent* b = Note(100, 100, true, 62);
    Note(500, 10, false, 60);
    Perform(std::make_unique<ResizeNotesAction>(token, *arrangement, c.delta, c.minimum, c.base));
    EXPECT_EQ((std::vector<std::int64_t>{a->length, b->length}), c.lengths);
    ASSERT_TRUE(Undo());
    EXPECT_EQ((std::vector<std::int64_t>{a->length, b->length}), (std::vector<std::int64_t>{40, 100}));
    arrangement->History().Clear();
  }
}

TEST_F(NotePositionTest, MovingAndCopyingMapNotesThroughTheRows) {
  // A drum editor with rows for the notes 36, 38, 42 and 46 only.
  std::vector<std::int8_t> noteToRow(128, -1), rowToNote = {36, 38, 42, 46};
  // The two tables must agree in both directions; a note without a row keeps -1.
  noteToRow[36] = 0;
  noteToRow[38] = 1;
  noteToRow[42] = 2;
  noteToRow[46] = 3;
  const NoteRows rows{2, noteToRow, rowToNote};
  NoteEvent* a = Note(0, 10, true, 36);
  NoteEvent* b = Note(10, 10, true, 42);  // two rows up is past the table
  NoteEvent* c = Note(20, 10, true, 40);  // no row of its own
  Perform(std::make_unique<MoveNoteEventsAction>(token, *arrangement, 100, rows));
  // Note 36 goes from row 0 to row 2, which is 42. The other two have no target row and keep their
  // pitch, yet all three still move by 100 in time.
  EXPECT_EQ((std::vector<int>{a->note, b->note, c->note}), (std::vector<int>{42, 42, 40}));
  EXPECT_EQ(Spans(), (SpanList{{100, 10}, {110, 10}, {120, 10}}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ((std::vector<int>{a->note, b->note, c->note}), (std::vector<int>{36, 42, 40}));
  EXPECT_EQ(Spans(), (SpanList{{0, 10}, {10, 10}, {20, 10}}));

  // This relies on the undo above: the copies are made from the notes at 0, 10 and 20, and the
  // originals stay in place, which makes six.
  Perform(std::make_unique<AddEventSetAction>(token, *arrangement, 1000, rows));
  ASSERT_EQ(arrangement->GetEventCount(), 6);
  EXPECT_EQ(static_cast<NoteEvent*>(Events()[3])->note, 42);
  EXPECT_EQ(Events()[3]->position, 1000);
}

TEST_F(NotePositionTest, SplittingCutsTheNotesThatReachOverThePosition) {
  NoteEvent* a = Note(0, 100, true);
  NoteEvent* b = Note(50, 100, true);
  // A bundle other than 0 is set so that the check on the right halves below means something.
  b->bundle = 3;
  NoteEvent* atSplit = Note(60, 100, true);  // begins at the split: not split
  Note(0, 200);                              // not selected
  auto* split = Perform(std::make_unique<SplitNoteEventsAction>(token, *arrangement, 60));
  ASSERT_EQ(split->Count(), 2u);
  // The first note, 0 to 100, becomes 60 + 40, and the second, 50 to 150, becomes 10 + 90.
  EXPECT_EQ(a->length, 60);
  EXPECT_EQ(b->length, 10);
  EXPECT_EQ(atSplit->length, 100);
  std::vector<Event*> rights;
  for (Event* e : Events())
    if (e->position == 60 && e != atSplit) rights.push_back(e);
  ASSERT_EQ(rights.size(), 2u);
  // Both right halves start at 60, so their lengths are summed to avoid depending on the order
  // between them.
  EXPECT_EQ(rights[0]->length + rights[1]->length, 40 + 90);
  for (Event* e : rights) EXPECT_EQ(e->bundle, 0);
  split->SelectCopies(token, *arrangement);
  // Three notes were selected before, so a count of two shows that selecting the copies also drops
  // the old selection.
  EXPECT_EQ(arrangement->GetSelectedEventCount(), 2);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(a->length, 100);
  EXPECT_EQ(b->length, 100);
  EXPECT_EQ(arrangement->GetEventCount(), 4);
}

}  // namespace
