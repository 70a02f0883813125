// The Tracks pane's navigation and duplicate keys: the arrows step between
// events and tracks, Ctrl+arrows move the selection by the grid, Insert
// copies it after itself, Home and End bring the selection into view; and
// the visible starts that show an event or a range.
#include <string>
#include <vector>

#include "model/sequences/undo_history.h"
#include "model/timeline/grid.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

using namespace tracks_test;

namespace {

constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kEnd = 0x23, kHome = 0x24, kInsert = 0x2D;
constexpr int kQuarterGrid = grid_code::kStraight | 2;
constexpr std::int64_t kQuarter = kBar / 4;
constexpr std::int64_t kEighth = kBar / 8;

class TracksNavigationTest : public TracksRegionTest {
 protected:
  bool Key(int key, int flags = 0) {
    const bool used = Pane().OnKey(key, flags);
    SignalQueue::DeliverPending();
    return used;
  }
  Event* Focus() const { return arrangement->GetCurrentEvent(); }
  int Steps() const { return arrangement->History().Count(); }
  void Select(std::initializer_list<Event*> events) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.DeselectAll();
    for (Event* e : events) scope.SetSelected(e, true);
    scope.Commit();
  }
  void FocusOn(Track* track) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetFocusTrack(token, track);
  }
  // A track's events as "start/length" in eighths, in order.
  std::string Layout(const Track* track) const {
    std::string out;
    for (const Event* e = track->events.First(); e != nullptr; e = track->events.Next(e))
      out += (out.empty() ? "" : " ") + std::to_string(e->position / kEighth) + "/" + std::to_string(e->length / kEighth);
    return out;
  }
};

// Three rows: A 0..1 and 2..3, B 1..2 and 4..5, C 3..4 (bars).
class ArrowKeysTest : public TracksNavigationTest {
 protected:
  void SetUp() override {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1, 1, 1});
    a0 = AddSeq(token, tracks[0], 0, kBar, false);
    a1 = AddSeq(token, tracks[0], 2 * kBar, kBar, false);
    b0 = AddSeq(token, tracks[1], kBar, kBar, false);
    b1 = AddSeq(token, tracks[1], 4 * kBar, kBar, false);
    c0 = AddSeq(token, tracks[2], 3 * kBar, kBar, false);
  }
  Event *a0, *a1, *b0, *b1, *c0;
};

TEST_F(ArrowKeysTest, ArrowsStepToTheNextEventAlongTheTrackAndToTheNearestInTheNextRow) {
  Show(400);
  Select({a0});
  Event* const a0_ = a0; Event* const a1_ = a1; Event* const b0_ = b0; Event* const b1_ = b1; Event* const c0_ = c0;
  struct Step {
    int key;
    Event* focus;
    int track;
  } steps[] = {
      {kRight, a1_, 0}, {kRight, a1_, 0},  // the track's last event stays
      {kLeft, a0_, 0},  {kDown, b0_, 1},   // b0 lies nearer than b1
      {kDown, c0_, 2},  {kDown, c0_, 2},   // the last row keeps the focus
      {kUp, b1_, 1},                       // 4 lies nearer to 3 than 1
      {kLeft, b0_, 1},  {kUp, a0_, 0},     // 0 and 2 as near to 1: the earlier
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(Key(s.key));
    EXPECT_EQ(Focus(), s.focus) << "key " << s.key;
    EXPECT_EQ(arrangement->GetSelectedEventCount(), 1);
    EXPECT_EQ(arrangement->GetFocusTrack(), tracks[std::size_t(s.track)]) << "key " << s.key;
  }
}

TEST_F(ArrowKeysTest, WithoutAFocusEventTheArrowsMoveTheFocusTrack) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1, 2});  // D at the top level with its child E, which has no events
    tracks[3]->SetGroupTrack(token, true);
    arrangement->RebuildTrackStructure(token);
  }
  Show(400);
  FocusOn(tracks[4]);
  ASSERT_EQ(Focus(), nullptr);
  EXPECT_TRUE(Key(kUp));
  EXPECT_EQ(arrangement->GetFocusTrack(), tracks[3]);
  EXPECT_TRUE(Key(kRight)) << "no events on D: its first child";
  EXPECT_EQ(arrangement->GetFocusTrack(), tracks[4]);
  EXPECT_TRUE(Key(kLeft)) << "the parent";
  EXPECT_EQ(arrangement->GetFocusTrack(), tracks[3]);
  EXPECT_TRUE(Key(kLeft)) << "a top-level track has no parent but the master";
  EXPECT_EQ(arrangement->GetFocusTrack(), tracks[3]);
  FocusOn(tracks[0]);
  EXPECT_TRUE(Key(kUp)) << "the first row keeps the focus";
  EXPECT_EQ(arrangement->GetFocusTrack(), tracks[0]);
  EXPECT_TRUE(Key(kRight)) << "the track's first event";
  EXPECT_EQ(Focus(), a0);
}

TEST_F(ArrowKeysTest, EndShowsTheSelectedRowsAndHomeTheirTime) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, std::vector<int>(12, 1));
  }
  Show(200);
  TracksRegion& pane = Pane();
  Event* low = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    low = AddSeq(token, tracks[10], 20 * kBar, kBar, false);
  }
  Select({low});
  EXPECT_TRUE(Key(kEnd));
  const Rect row = pane.Rows()[10]->rect;
  EXPECT_EQ(pane.ScrollTop(), row.y + row.height / 2 - pane.RectRef().height / 2) << "centred";
  EXPECT_TRUE(Key(kHome));
  EXPECT_EQ(view.GetObjectVisibleStart(), 20 * kBar + kBar / 2 - 4 * kBar) << "centred in the eight bars";
  Select({});
  EXPECT_TRUE(Key(kEnd));
  EXPECT_EQ(pane.ScrollTop(), 0) << "nothing selected: the top";
}

TEST_F(TracksNavigationTest, CtrlArrowsMoveTheSelectionOneGridStepWithinTheLimits) {
  Event* box = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1});
    box = AddSeq(token, tracks[0], kQuarter / 2, kBar, true);
  }
  Show();
  view.SetGrid(kQuarterGrid);
  const int steps = Steps();
  EXPECT_TRUE(Key(kLeft, kKeyCtrl));
  EXPECT_EQ(box->position, kQuarter / 2) << "less than a step from zero";
  EXPECT_TRUE(Key(kRight, kKeyCtrl));
  EXPECT_EQ(box->position, kQuarter / 2 + kQuarter);
  EXPECT_TRUE(Key(kRight, kKeyCtrl | kKeyRepeat)) << "repeats move too";
  EXPECT_TRUE(Key(kLeft, kKeyCtrl));
  EXPECT_EQ(box->position, kQuarter / 2 + kQuarter);
  EXPECT_EQ(Steps(), steps + 3);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddSeq(token, tracks[0], TracksRegion::kGridMoveLimit - kBar - kQuarter, kBar, true);
  }
  EXPECT_TRUE(Key(kRight, kKeyCtrl));
  EXPECT_EQ(box->position, kQuarter / 2 + kQuarter) << "one event would reach the end limit";
  EXPECT_EQ(Steps(), steps + 3);
}

TEST_F(TracksNavigationTest, InsertCopiesTheSelectionAfterItselfPushedPastOverlaps) {
  {
    // In eighths: selected 3..11 on the first track and 6..9 on the second;
    // 26..28 on the first is in the way of the copy Ctrl snaps to bars.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1, 1});
    AddSeq(token, tracks[0], 3 * kEighth, 8 * kEighth, true);
    AddSeq(token, tracks[1], 6 * kEighth, 3 * kEighth, true);
    AddSeq(token, tracks[0], 26 * kEighth, 2 * kEighth, false);
  }
  Show();
  view.SetGrid(kQuarterGrid);
  view.SetSnapEnabled(true);
  struct Case {
    const char* name;
    int flags;
    const char* first;
    const char* second;
  } cases[] = {
      {"Shift: exactly after the latest end", kKeyShift, "3/8 11/8 26/2", "6/3 14/3"},
      {"snapping: from the grid line after the end", 0, "3/8 13/8 26/2", "6/3 16/3"},
      {"Ctrl: bars, then past the event in the way to the next bar", kKeyCtrl, "3/8 26/2 32/8", "6/3 35/3"},
  };
  const int steps = Steps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Key(kInsert, c.flags));
    EXPECT_EQ(Layout(tracks[0]), c.first);
    EXPECT_EQ(Layout(tracks[1]), c.second);
    EXPECT_EQ(Steps(), steps + 1) << "one step";
    EXPECT_EQ(arrangement->GetSelectedEventCount(), 2) << "the copies";
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement->History().Undo();
    }
    EXPECT_EQ(Layout(tracks[0]), "3/8 26/2");
    Select({tracks[0]->events.First(), tracks[1]->events.First()});
  }
}

TEST_F(TracksNavigationTest, TheViewMovesAsLittleAsItMustToShowAnEventOrARange) {
  Show();
  TracksRegion& pane = Pane();
  view.SetTimeRange(8 * kBar, 16 * kBar);
  SignalQueue::DeliverPending();
  struct Range {
    std::int64_t start, end, expected;
  } ranges[] = {
      {9 * kBar, 10 * kBar, 8 * kBar},    // inside: unchanged
      {2 * kBar, 3 * kBar, 2 * kBar},     // left of the view: its start
      {14 * kBar, 18 * kBar, 10 * kBar},  // the end beyond: just enough to show it
      {14 * kBar, 30 * kBar, 14 * kBar},  // longer than the view: its start
  };
  for (const Range& r : ranges) EXPECT_EQ(pane.ViewStartForRange(r.start, r.end), r.expected) << r.start / kBar;

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  AddTracks(token, {1});
  struct Box {
    std::int64_t start, length, expected;
  } boxes[] = {
      {9 * kBar, kBar, 8 * kBar},       // in view
      {20 * kBar, kBar, 20 * kBar},     // right of the view: its start
      {15 * kBar, 3 * kBar, 10 * kBar}, // its end shown
      {12 * kBar, 20 * kBar, 12 * kBar}, // too long: never past its start
  };
  for (const Box& b : boxes) {
    Event* e = AddSeq(token, tracks[0], b.start, b.length, false);
    EXPECT_EQ(pane.ViewStartForEvent(token, *e), b.expected) << b.start / kBar;
  }
}

}  // namespace
