#pragma once
// A Notes pane on the sequence alone for editing: a quarter-note grid
// with snapping (auditions go nowhere without the program's engine), the
// catalogue that names the undo steps, and the history and notes to check.
#include <string>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/undo_history.h"
#include "tests/regions/notes/notes_pane_fixture.h"

namespace tarvik_test {

constexpr int kQuarterGrid = 0x12;

class NotesEditTest : public NotesRegionTest {
 protected:
  NotesEditTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
  }
  ~NotesEditTest() override { SetTextCatalogue(nullptr); }
  // Nested: edited in place through the track, from beat 4.
  void ShowPane(bool nested = false) {
    Show(nested);
    view.SetGrid(kQuarterGrid);
    view.SetSnapEnabled(true);
  }
  int Steps() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return sequence->History().Count();
  }
  std::wstring LastStepName() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const UndoItem* last = sequence->History().LastDone();
    return last != nullptr ? last->GetName() : L"";
  }
  std::vector<const NoteEvent*> Notes() {
    std::vector<const NoteEvent*> notes;
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    for (const Event* e = sequence->FirstEvent(); e != nullptr; e = sequence->NextEvent(e))
      if (e->IsNote()) notes.push_back(static_cast<const NoteEvent*>(e));
    return notes;
  }

  TextCatalogue catalogue_;
};

// The pane's pointer input in pane coordinates, with a note's column and
// row.
class NotesPointerTest : public NotesEditTest {
 protected:
  int X(std::int64_t time) const { return view.TimeToX(time); }
  int Y(int note) {
    NotesRegion& pane = Pane();
    const int row = pane.Rows().noteToRow[note];
    return pane.Metrics().RowTop(row) - pane.VerticalScroll() + pane.Metrics().rowHeight / 2;
  }
  Point On(const NoteEvent& note, int dx = 0) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Rect rect;
    EXPECT_TRUE(Pane().GetNoteRect(token, note, rect));
    return {rect.x + rect.width / 2 + dx, rect.y + rect.height / 2};
  }
  void Hover(Point point) {
    WidgetEvent move{kEventMouseMove, 0, point.x, point.y};
    Pane().OnMouseMove(move);
  }
  void Press(Point at, std::uint32_t flags = 0) {
    Hover(at);
    WidgetEvent press{kEventLeftButton, flags, at.x, at.y};
    Pane().OnLeftDown(press);
  }
  void MoveTo(Point to, std::uint32_t flags = 0) {
    WidgetEvent move{kEventMouseMove, flags | kEventLeftHeld, to.x, to.y};
    Pane().OnMouseMove(move);
  }
  void Release(Point at, std::uint32_t flags = 0) {
    WidgetEvent release{kEventLeftButton, flags | kEventReleased, at.x, at.y};
    Pane().OnLeftUp(release);
    SignalQueue::DeliverPending();
  }
  // Press, a move past the drag box (through a middle point) and a
  // release; the moves and the release may hold other keys than the press.
  void Drag(Point from, Point to, std::uint32_t flags = 0) { Drag(from, to, flags, flags); }
  void Drag(Point from, Point to, std::uint32_t pressFlags, std::uint32_t moveFlags) {
    Press(from, pressFlags);
    MoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2}, moveFlags);
    MoveTo(to, moveFlags);
    Release(to, moveFlags);
  }
  void Click(Point at, std::uint32_t flags = 0) {
    Press(at, flags);
    Release(at, flags);
  }
  void RightPress() {
    WidgetEvent press{kEventRightButton, 0, 0, 0};
    Pane().OnRightDown(press);
    SignalQueue::DeliverPending();
  }
};

}  // namespace tarvik_test

using tarvik_test::NotesEditTest;
