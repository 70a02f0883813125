// Tracks dragged by their headers: where each drop puts the track (before
// a row, after a block, in as a last child), what the track tree refuses,
// the Ctrl copy, the cursor while dragging, and one undo step per drop.
#include <string>

#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/sequences/undo_history.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

using namespace tracks_test;

namespace {

class TrackDragTest : public TracksRegionTest {
 protected:
  // A, the group B with its child C, D.
  void SetUp() override {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1, 1, 2, 1});
    tracks[1]->SetGroupTrack(token, true);
    arrangement->RebuildTrackStructure(token);
  }
  // The tracks in list order as name and level; "*" for a copy.
  std::string Order() const {
    std::string out;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) {
      char name = '*';
      for (std::size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i] == t) name = static_cast<char>('A' + i);
      out += (out.empty() ? "" : " ") + std::string(1, name) + std::to_string(t->GetLevel());
    }
    return out;
  }
  // The pane y a quarter (upper) or three quarters (lower) down a row.
  int RowY(std::size_t row, bool upper) {
    const Rect r = Pane().Rows()[row]->rect;
    return r.y - Pane().ScrollTop() + (upper ? r.height / 4 : 3 * r.height / 4);
  }
  // The steps that are done (undone ones stay in the history).
  int DoneSteps() const {
    const UndoHistory& history = arrangement->History();
    int done = 0;
    for (const UndoItem* item = history.First(); item != nullptr && item != history.FirstUndone();
         item = history.Next(item))
      ++done;
    return done;
  }
  int HeaderMiddle(std::size_t row) { return RowY(row, true) + 5; }
  int Cursor() {
    Pane().UpdateCursor({50, 0});
    return static_cast<int>(Pane().cursor - &ProgramSkin().cursors[0]);
  }
  // Presses the row's header, moves to y and, unless told not to, lets go.
  void DragHeader(std::size_t row, int y, std::uint32_t flags = 0, bool release = true) {
    TracksRegion& pane = Pane();
    WidgetEvent press{kEventLeftButton, flags, 50, HeaderMiddle(row)};
    pane.OnLeftDown(press);
    WidgetEvent move{kEventMouseMove, flags, 50, y};
    pane.OnMouseMove(move);
    if (!release) return;
    WidgetEvent up{kEventLeftButton, flags | kEventReleased, 50, y};
    pane.OnLeftUp(up);
    SignalQueue::DeliverPending();
  }
};

TEST_F(TrackDragTest, ADroppedTrackGoesBeforeAfterOrIntoTheRowUnderThePointer) {
  Show(400);
  const int below = Pane().Rows().back()->rect.Bottom() + 20;
  struct Case {
    const char* name;
    std::size_t dragged;
    int y;
    std::uint32_t flags;
    const char* order;  // after the drop; the start order when refused
  } cases[] = {
      {"upper half: before the row", 3, RowY(0, true), 0, "D1 A1 B1 C2"},
      {"lower half of a group: its last child", 0, RowY(1, false), 0, "B1 C2 A2 D1"},
      {"lower half of a group's last child: the group's last child", 0, RowY(2, false), 0, "B1 C2 A2 D1"},
      {"lower half of a plain row without a next sibling: after it", 0, RowY(3, false), 0, "B1 C2 D1 A1"},
      {"below the rows: after the outermost shown track", 1, below, 0, "A1 D1 B1 C2"},
      {"into its own child: refused", 1, RowY(2, false), 0, "A1 B1 C2 D1"},
      {"where it is: refused", 0, RowY(0, true), 0, "A1 B1 C2 D1"},
      {"Ctrl where it is: a copy before it", 0, RowY(0, true), kEventCtrl, "*1 A1 B1 C2 D1"},
      {"a child moved out before a top-level row", 2, RowY(3, true), 0, "A1 B1 C1 D1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int steps = DoneSteps();
    DragHeader(c.dragged, c.y, c.flags);
    EXPECT_EQ(Order(), c.order);
    const bool changed = std::string(c.order) != "A1 B1 C2 D1";
    EXPECT_EQ(DoneSteps(), steps + (changed ? 1 : 0)) << "one step a drop";
    if (changed) {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement->History().Undo();
    }
    SignalQueue::DeliverPending();
    ASSERT_EQ(Order(), "A1 B1 C2 D1");
  }
}

TEST_F(TrackDragTest, TheCursorAndTheMarkerShowWhetherAndHowTheTrackWouldGo) {
  Show(400);
  TracksRegion& pane = Pane();
  DragHeader(3, RowY(0, true), 0, false);
  EXPECT_EQ(Cursor(), kCursorArrowUpDown);
  EXPECT_TRUE(pane.insertionAbove) << "before A: the marker's line on top";
  const Rect marker = view.Highlight().Area();
  EXPECT_EQ(marker.y - pane.RectRef().y, pane.Rows()[0]->rect.y) << "on A's top";
  EXPECT_EQ(marker.height, 4);
  WidgetEvent move{kEventMouseMove, kEventCtrl, 50, RowY(1, false)};
  pane.OnMouseMove(move);
  EXPECT_EQ(Cursor(), kCursorArrowCopy);
  EXPECT_FALSE(pane.insertionAbove) << "into B: the line below its block";
  move = {kEventMouseMove, 0, 50, RowY(3, true)};
  pane.OnMouseMove(move);
  EXPECT_EQ(Cursor(), kCursorNotAllowed) << "D before itself";
  WidgetEvent right{kEventRightButton, 0, 50, RowY(3, true)};
  pane.OnRightDown(right);
  EXPECT_EQ(pane.dragMode, 0) << "a right press cancels";
  EXPECT_EQ(Order(), "A1 B1 C2 D1");
}

}  // namespace
