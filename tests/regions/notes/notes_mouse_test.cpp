// Mouse editing in the Notes pane on a real sequence: the pencil's new
// note and its end drag as two undo steps, the rubber band and the
// eraser's band, moving and copying the selection (Alt keeps an axis), the
// live resize and velocity drags as one action each, cancelling with the
// right button, clicks on a selection, the zoom Y drag, and an Alt click on
// a ghost note switching the editor to its sequence event.
#include <gtest/gtest.h>

#include <string>

#include "editor/view/timeline_services.h"
#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "tests/regions/notes/notes_edit_fixture.h"

namespace {

using tarvik_test::kQuarterGrid;


class NotesMouseTest : public tarvik_test::NotesPointerTest {
 protected:
  int Cursor(Point point) {
    Pane().UpdateCursor(point);
    return static_cast<int>(Pane().cursor - &ProgramSkin().cursors[0]);
  }
};

TEST_F(NotesMouseTest, APencilClickDrawsOneGridStepAndDraggingItsEndIsASecondStep) {
  ShowPane();
  view.SetTool(edit_tool::kPencil);
  const Point at{X(2 * kBeat) + 3, Y(64)};
  Click(at);
  auto notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->position, 2 * kBeat);
  EXPECT_EQ(notes[0]->length, kBeat);
  EXPECT_EQ(notes[0]->note, 64);
  EXPECT_EQ(notes[0]->velocity, 100);
  EXPECT_EQ(notes[0]->releaseVelocity, 64);
  EXPECT_TRUE(notes[0]->IsSelected());
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), L"New event");
  // A double click right after the click that drew the note keeps it.
  Press(On(*notes[0]), kEventDoubleClick);
  Release(On(*notes[0]));
  EXPECT_EQ(Notes().size(), 1u);

  // The next draw is stretched to three beats by its drag.
  Press({X(5 * kBeat) + 3, Y(60)});
  MoveTo({X(6 * kBeat) + 3, Y(60)});
  MoveTo({X(8 * kBeat) - 2, Y(60)});
  Release({X(8 * kBeat) - 2, Y(60)});
  notes = Notes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1]->position, 5 * kBeat);
  EXPECT_EQ(notes[1]->length, 3 * kBeat);
  EXPECT_EQ(Steps(), 3);
  EXPECT_EQ(LastStepName(), L"Resize note event");
}

TEST_F(NotesMouseTest, NoEditedObjectOrAPressBeforeTheStartDrawsNothing) {
  ShowPane();
  view.SetTool(edit_tool::kPencil);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    view.SetObject(token, nullptr);
  }
  SignalQueue::DeliverPending();
  Click({X(2 * kBeat) + 3, 50});
  EXPECT_TRUE(Notes().empty());
  EXPECT_EQ(Pane().dragMode, 0);
}

TEST_F(NotesMouseTest, TheRubberBandSelectsWhatItMeetsAndTheEraserBandDeletesIt) {
  NoteEvent* low = AddNote(60, 0, 100);
  NoteEvent* high = AddNote(64, 2 * kBeat, 100);
  NoteEvent* later = AddNote(62, 6 * kBeat, 100);
  ShowPane();
  // From before the first note to the third beat, over both rows.
  Drag({X(0) + 1, Y(65)}, {X(3 * kBeat) + 1, Y(59)});
  EXPECT_TRUE(low->IsSelected());
  EXPECT_TRUE(high->IsSelected());
  EXPECT_FALSE(later->IsSelected());
  EXPECT_EQ(Steps(), 0);
  // An empty press deselects; the eraser's band deletes what it meets.
  view.SetTool(edit_tool::kEraser);
  Drag({X(kBeat / 2), Y(61)}, {X(8 * kBeat) - 1, Y(63)});
  auto notes = Notes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], low);
  EXPECT_EQ(notes[1], high);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), L"Delete events");
}

TEST_F(NotesMouseTest, MovingAndCopyingTheSelectionWithAltKeepingAnAxis) {
  NoteEvent* a = AddNote(60, 0, 100, true);
  NoteEvent* b = AddNote(62, kBeat, 100, true);
  ShowPane();
  struct Case {
    const char* what;
    int dxBeats;
    int dRows;
    std::uint32_t flags;
    std::int64_t aStart;
    int aNote;
  };
  // Rows count from the top: two rows up is note + 2.
  const Case cases[] = {
      {"plain move", 2, -2, 0, 2 * kBeat, 62},
      {"Alt, mostly across", 2, -1, kEventAlt, 4 * kBeat, 62},
      {"Alt, mostly up", 0, -5, kEventAlt, 4 * kBeat, 67},
  };
  int steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Point from = On(*a);
    const int pitch = Pane().Metrics().Pitch();
    // Alt held while moving: the press itself is a plain one.
    Drag(from, {from.x + X(c.dxBeats * kBeat) - X(0), from.y + c.dRows * pitch}, 0, c.flags);
    EXPECT_EQ(a->position, c.aStart);
    EXPECT_EQ(a->note, c.aNote);
    EXPECT_EQ(b->position, c.aStart + kBeat);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());
    EXPECT_EQ(Steps(), ++steps);
    EXPECT_EQ(LastStepName(), L"Move events");
  }
  // Taken and put back where it was: no step.
  const Point at = On(*a);
  Drag(at, {at.x, at.y + 1}, kEventShift);
  EXPECT_EQ(Steps(), steps);
}

// The copy takes the selection before the release clears it: a Ctrl drag
// makes selected copies and leaves the originals.
TEST_F(NotesMouseTest, ACtrlDragCopiesTheSelection) {
  NoteEvent* a = AddNote(60, 0, 90, true);
  NoteEvent* b = AddNote(62, kBeat, 80, true);
  ShowPane();
  const Point from = On(*a);
  Drag(from, {from.x + X(4 * kBeat) - X(0), from.y - Pane().Metrics().Pitch()}, kEventCtrl);
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0], a);
  EXPECT_EQ(notes[1], b);
  EXPECT_FALSE(a->IsSelected() || b->IsSelected());
  EXPECT_EQ(notes[2]->position, 4 * kBeat);
  EXPECT_EQ(notes[2]->note, 61);
  EXPECT_EQ(notes[2]->velocity, 90);
  EXPECT_EQ(notes[3]->position, 5 * kBeat);
  EXPECT_EQ(notes[3]->note, 63);
  EXPECT_TRUE(notes[2]->IsSelected() && notes[3]->IsSelected());
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), L"Copy events");
}

TEST_F(NotesMouseTest, ClicksOnASelectionKeepTheClickedNoteOrToggleIt) {
  NoteEvent* a = AddNote(60, 0, 100, true);
  NoteEvent* b = AddNote(62, kBeat, 100, true);
  ShowPane();
  Click(On(*a));
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  Click(On(*b), kEventCtrl);
  EXPECT_TRUE(a->IsSelected() && b->IsSelected());
  Click(On(*a), kEventCtrl);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  // The select tool's double click on a note deletes it.
  Press(On(*b), kEventDoubleClick);
  Release(On(*b));
  EXPECT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Steps(), 1);
}

TEST_F(NotesMouseTest, AVelocityDragIsOneActionRedoneInPlace) {
  NoteEvent* note = AddNote(60, 0, 100, true);
  ShowPane();
  Settings().eventAltClick = NotesEventAction::kVelocity;
  const Point at = On(*note);
  Press(at, kEventAlt);
  MoveTo({at.x, at.y - 20}, kEventAlt);
  EXPECT_EQ(note->velocity, 120);
  MoveTo({at.x, at.y - 50}, kEventAlt);
  EXPECT_EQ(note->velocity, 127);
  MoveTo({at.x, at.y}, kEventAlt);
  Release({at.x, at.y}, kEventAlt);
  EXPECT_EQ(note->velocity, 100);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), L"Edit attack velocity");
}

TEST_F(NotesMouseTest, ARightPressUndoesTheLiveResizeAndLeavesItUndone) {
  NoteEvent* note = AddNote(60, kBeat, 100, true);
  ShowPane();
  Settings().eventAltClick = NotesEventAction::kSize;
  // Alt on the right half sizes the end; on the left half the start.
  const Point right = On(*note, 5);
  Press(right, kEventAlt);
  MoveTo({X(4 * kBeat) + 1, right.y}, kEventAlt);
  EXPECT_EQ(note->length, 3 * kBeat);
  RightPress();
  EXPECT_EQ(note->length, kBeat);
  EXPECT_EQ(Pane().dragMode, 0);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    ASSERT_EQ(sequence->History().Count(), 1);
    EXPECT_EQ(sequence->History().LastDone(), nullptr);
  }
  const Point left = On(*note, -5);
  Press(left, kEventAlt);
  MoveTo({X(0) + 1, left.y}, kEventAlt);
  Release({X(0) + 1, left.y}, kEventAlt);
  EXPECT_EQ(note->position, 0);
  EXPECT_EQ(note->length, 2 * kBeat);
  EXPECT_EQ(LastStepName(), L"Resize note event from start position");
}

TEST_F(NotesMouseTest, AZoomYDragOfFivePixelsIsOneLevelAndTheRightButtonTakesItBack) {
  ShowPane();
  view.SetTool(edit_tool::kZoomY);
  NotesRegion& pane = Pane();
  const int level = pane.ZoomLevel();
  const Point at{X(2 * kBeat), 100};
  Press(at);
  MoveTo({at.x, at.y + 5});
  EXPECT_EQ(pane.ZoomLevel(), level - 1);
  MoveTo({at.x, at.y - 10});
  EXPECT_EQ(pane.ZoomLevel(), level + 2);
  RightPress();
  EXPECT_EQ(pane.ZoomLevel(), level);
  Press(at);
  MoveTo({at.x, at.y + 10});
  Release({at.x, at.y + 10});
  EXPECT_EQ(pane.ZoomLevel(), level - 2);
}

TEST_F(NotesMouseTest, ShiftCtrlWheelStepsTheZoomAndKeepsTheRowUnderThePointer) {
  ShowPane();
  NotesRegion& pane = Pane();
  const int level = pane.ZoomLevel();
  const int y = 100;
  const int row = pane.Rows().noteToRow[pane.NoteAtY(y)];
  struct Case {
    std::uint32_t flags;
    double notches;
    int expected;
  };
  const Case cases[] = {{kEventShift | kEventCtrl, 2.0, level + 2},
                        {kEventShift | kEventCtrl, -1.5, level + 1},
                        {kEventShift | kEventCtrl, -100.0, 0},
                        {kEventShift, 3.0, 0}};
  for (const Case& c : cases) {
    WidgetEvent wheel{kEventWheel, c.flags, 300, y};
    wheel.data2 = c.notches;
    pane.OnWheel(wheel);
    SignalQueue::DeliverPending();
    EXPECT_EQ(pane.ZoomLevel(), c.expected) << c.notches;
  }
  // Zoomed in again, the row under the pointer is the one it was.
  WidgetEvent wheel{kEventWheel, kEventShift | kEventCtrl, 300, y};
  wheel.data2 = level;
  pane.OnWheel(wheel);
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.ZoomLevel(), level);
  EXPECT_NEAR(pane.Rows().noteToRow[pane.NoteAtY(y)], row, 1);
}

TEST_F(NotesMouseTest, TheCursorShowsWhatAPressWouldDo) {
  NoteEvent* note = AddNote(60, kBeat, 100);
  ShowPane();
  const Point middle = On(*note);
  Rect rect;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Pane().GetNoteRect(token, *note, rect);
  }
  view.SetTool(edit_tool::kSelect);
  Hover(middle);
  EXPECT_EQ(Cursor(middle), kCursorArrow);
  view.SetTool(edit_tool::kPencil);
  Hover({rect.x + 1, middle.y});
  EXPECT_EQ(Cursor({rect.x + 1, middle.y}), kCursorSizeLeftRight);
  Hover(middle);
  EXPECT_EQ(Cursor(middle), kCursorPencil);
  view.SetTool(edit_tool::kEraser);
  EXPECT_EQ(Cursor(middle), kCursorEraser);
}

TEST_F(NotesMouseTest, AnAltClickOnAGhostNoteEditsItsSequenceEvent) {
  Sequence* other = AddSequence();
  Track* piano = AddTrack(false);
  Track* drums = AddTrack(true);
  AddNoteTo(*other, 60, 0, 100);
  AddNoteTo(*other, 62, kBeat / 2, 100);
  SourceEvent* early = AddPlay(*other, *piano, 12 * kBeat, 2 * kBeat);
  SourceEvent* late = AddPlay(*other, *piano, 12 * kBeat + kBeat / 2, 2 * kBeat);
  AddPlay(*other, *drums, 14 * kBeat, 2 * kBeat);
  ShowPane(true);
  struct Case {
    const char* what;
    std::int64_t time;
    int note;
    std::uint32_t flags;
    SourceEvent* edited;  // null: the editor stays on its event
  } cases[] = {
      {"no Alt", 12 * kBeat + kBeat / 4, 60, 0, nullptr},
      {"no ghost note there", 12 * kBeat + kBeat / 4, 64, kEventAlt, nullptr},
      {"a ghost of the other drum mode", 14 * kBeat + kBeat / 4, 60, kEventAlt, nullptr},
      {"a note of one event", 12 * kBeat + kBeat / 4, 60, kEventAlt, early},
      {"the note that starts latest", 13 * kBeat + kBeat / 4, 62, kEventAlt, late},
  };
  for (const Case& c : cases) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      view.SetEditedObject(token, arrangement.get(), play);
    }
    view.SetTimeRange(8 * kBeat, 16 * kBeat);
    SignalQueue::DeliverPending();
    const std::int64_t shownStart = view.GetVisibleStart(), shownEnd = view.GetVisibleEnd();
    view.SetTool(edit_tool::kSelect);
    Click({X(c.time) + 1, Y(c.note)}, c.flags);
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const SourceEvent* shown = c.edited != nullptr ? c.edited : play;
    EXPECT_EQ(view.OuterEventStart(), shown->position) << c.what;
    EXPECT_EQ(view.GetEditedObject(token), shown->Source()) << c.what;
    // The zoom stays, and so does the clicked place unless the new event
    // starts after the range began.
    EXPECT_EQ(view.GetVisibleLength(), shownEnd - shownStart) << c.what;
    EXPECT_EQ(view.GetVisibleStart(), std::max(shownStart, shown->position)) << c.what;
  }
}

}  // namespace
