// The ruler's context menu built for an arrangement and a sequence, and its
// commands on the model.
#include "regions/ruler/time_ruler_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/view/editor_view.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/model_fixtures.h"

namespace {

using namespace ruler_menu;

// One bar in the time unit of the model: position 2 * kMenuBar is shown in the menu as bar 3, beat
// 1.
constexpr std::int64_t kMenuBar = 65536;

// Compares whole lines, number prefix included, so a search for one grey id cannot match a longer
// line that merely contains it.
bool Logged(const RecordingMenuSink& sink, const std::wstring& line) {
  return std::find(sink.log.begin(), sink.log.end(), line) != sink.log.end();
}

// The ids of the items built, in order.
std::vector<int> ItemIds(const RecordingMenuSink& sink) {
  std::vector<int> ids;
  for (const std::wstring& line : sink.log) {
    // A line without a colon is taken whole, since npos + 1 wraps round to 0.
    const std::wstring what = line.substr(line.find(L':') + 1);
    // Item lines start with their id, while lines such as "grey 33339" start with a word and are
    // skipped. stoi stops at the first character that is no digit, so "33339 Set Cursor (3|1)"
    // gives 33339.
    if (!what.empty() && what[0] >= L'0' && what[0] <= L'9') ids.push_back(std::stoi(what));
  }
  return ids;
}

class TimeRulerMenuTest : public ::testing::Test {
 protected:
  // The loop is set to 4..6 bars but not switched on here. The lock taken for the set-up ends with
  // the constructor, before StateAt takes its own.
  TimeRulerMenuTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 16 * kMenuBar);
    arrangement->SetLoopRange(token, 4 * kMenuBar, 6 * kMenuBar);
    view.SetSize(600, 100);
    view.SetObject(token, arrangement.get());
  }
  // The first argument is the clicked time and the second the cursor's; keeping them apart lets a
  // test tell which of the two a command uses.
  RulerMenuState StateAt(std::int64_t clicked, std::int64_t cursor) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    RulerMenuState state;
    EXPECT_TRUE(ReadRulerMenuState(token, view, clicked, cursor, state));
    return state;
  }
  // Adds to the fixture's sink without emptying it, so a test that builds a second menu needs a
  // sink of its own to look at that menu alone.
  void Build(const RulerMenuState& state) {
    MenuBuilder menu(sink);
    BuildRulerMenu(menu, state);
  }

  // Declared before the view that shows it, so the view is destroyed first.
  tarvik_test::Owned<Arrangement> arrangement;
  EditorView view{false};
  RecordingMenuSink sink;
};

TEST_F(TimeRulerMenuTest, TheItemsCarryTheirPositionsAndGreyWhatWouldChangeNothing) {
  // Click and cursor are both at 2 bars, so setting the cursor there would change nothing and its
  // item is grey. The loop starts at 4 bars, so moving its start to the click would change it and
  // that item stays live.
  Build(StateAt(2 * kMenuBar, 2 * kMenuBar));
  EXPECT_EQ(ItemIds(sink), (std::vector<int>{kLinkCursors, kSetCursor, kCursorAtSelectionStart, kCursorAtSelectionEnd,
                                             kSegmentStart, kSegmentEnd, kSegmentAtCursor, kSegmentAroundSelection,
                                             kPunchIn, kPunchOut, kPunchAtCursor, kPunchAroundSelection, kLoopStart,
                                             kLoopEnd, kLoopAtCursor, kLoopAroundSelection, kZoomFull, kZoomSelection,
                                             kZoomSegment, kZoomPunch, kZoomLoop}));
  EXPECT_TRUE(Logged(sink, L"1:33339 Set Cursor (3|1)"));
  // At the cursor, and with nothing selected.
  for (int id : {kSetCursor, kCursorAtSelectionStart, kCursorAtSelectionEnd, kSegmentAroundSelection, kZoomSelection,
                 kZoomSegment, kZoomPunch})
    EXPECT_TRUE(Logged(sink, L"1:grey " + std::to_wstring(id))) << id;
  for (int id : {kSegmentStart, kLoopStart, kLoopAtCursor, kZoomLoop, kZoomFull})
    EXPECT_FALSE(Logged(sink, L"1:grey " + std::to_wstring(id))) << id;
}

TEST_F(TimeRulerMenuTest, ASequenceHasNoPunchOrLoopItems) {
  tarvik_test::Owned<Sequence> sequence;
  {
    // The inner block gives the exclusive lock back before StateAt asks for a shared one.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sequence.reset(new Sequence(token));
    view.SetObject(token, sequence.get());
  }
  Build(StateAt(kMenuBar, 0));
  const std::vector<int> ids = ItemIds(sink);
  // Counts cannot be negative, so a sum of 0 means that neither id occurs.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kPunchIn) + std::count(ids.begin(), ids.end(), kLoopStart), 0);
  EXPECT_EQ(ids.back(), kZoomLoop);
  // The arrangement's 21 items less four for the punch and four for the loop; the five zoom items
  // remain, those for punch and loop among them.
  EXPECT_EQ(ids.size(), 13u);
}

TEST_F(TimeRulerMenuTest, TheCommandsSetPositionsAndRanges) {
  struct Case {
    int id;
    std::int64_t loopStart, loopEnd;
    bool loopOn;
    std::int64_t punchIn, punchOut;
    bool punchOn;
  };
  // Clicked at bar 3, the cursor at bar 8; the loop over bars 5..7.
  const Case cases[] = {
      {kLoopStart, 2 * kMenuBar, 6 * kMenuBar, false, 0, 0, false},
      {kLoopAtCursor, 4 * kMenuBar, 7 * kMenuBar, true, 0, 0, false},  // the nearer end moves
      {kPunchIn, 4 * kMenuBar, 6 * kMenuBar, false, 2 * kMenuBar, 2 * kMenuBar, false},  // the switches stay
      {kPunchAtCursor, 4 * kMenuBar, 6 * kMenuBar, false, 0, 7 * kMenuBar, true},
  };
  for (const Case& c : cases) {
    {
      // Puts both ranges and the three switches back, so no case sees what the one before it left.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement->SetLoopRange(token, 4 * kMenuBar, 6 * kMenuBar);
      arrangement->SetLoopEnabled(token, false);
      arrangement->SetPunchRange(token, 0, 0);
      arrangement->SetPunchInEnabled(token, false);
      arrangement->SetPunchOutEnabled(token, false);
    }
    // At the cursor, 7 bars, the loop 4..6 has its end 1 bar away and its start 3 bars away, so
    // the end moves and the loop goes on. Punch in at 2 bars would pass the punch-out at 0, so
    // that is taken along to 2.
    EXPECT_TRUE(ExecuteRulerMenuCommand(view, c.id, StateAt(2 * kMenuBar, 7 * kMenuBar))) << c.id;
    EXPECT_EQ(arrangement->GetLoopStart(), c.loopStart) << c.id;
    EXPECT_EQ(arrangement->GetLoopEnd(), c.loopEnd) << c.id;
    EXPECT_EQ(arrangement->IsLoopEnabled(), c.loopOn) << c.id;
    EXPECT_EQ(arrangement->GetPunchStart(), c.punchIn) << c.id;
    EXPECT_EQ(arrangement->GetPunchEnd(), c.punchOut) << c.id;
    EXPECT_EQ(arrangement->IsPunchInEnabled() && arrangement->IsPunchOutEnabled(), c.punchOn) << c.id;
  }
  // The editor view's own commands are left to it.
  EXPECT_FALSE(ExecuteRulerMenuCommand(view, kCursorAtSelectionStart, StateAt(0, 0)));
  EXPECT_TRUE(ExecuteRulerMenuCommand(view, kZoomLoop, StateAt(0, 0)));
  // The last case left the loop at 4..6 bars and switched off; zooming to it works all the same.
  EXPECT_EQ(view.GetVisibleStart(), 4 * kMenuBar);
}

TEST_F(TimeRulerMenuTest, WithNothingSelectedAroundSelectionTakesTheMarkerSectionAroundTheCursor) {
  {
    // Markers at bar 3 (no length), bar 7 (one bar long) and bar 11.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // The markers are inserted between Begin and Commit, under the exclusive lock that the block
    // releases before the lookups below.
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    for (const auto& [at, length] : {std::pair<std::int64_t, std::int64_t>{2 * kMenuBar, 0},
                                     {6 * kMenuBar, kMenuBar},
                                     {10 * kMenuBar, 0}}) {
      auto* marker = CreateEventOf<MarkerEvent>();
      marker->position = at;
      marker->length = length;
      marker->text = nullptr;
      scope.Insert(marker, nullptr);
    }
    scope.Commit();
  }
  struct Case {
    std::int64_t cursor;
    bool found;
    std::int64_t start, end;
  };
  const Case cases[] = {
      {kMenuBar, false, 0, 0},                                  // before the first marker
      {3 * kMenuBar, true, 2 * kMenuBar, 6 * kMenuBar},         // to the next marker
      {6 * kMenuBar, true, 6 * kMenuBar, 7 * kMenuBar},         // a marker's own length
      {12 * kMenuBar, true, 10 * kMenuBar, 16 * kMenuBar},      // to the end position
  };
  // A section includes its first position: with the cursor exactly on the marker at 6 bars that
  // marker is taken, not the one at 2. Start and end are compared just for the cases in which a
  // section is found.
  for (const Case& c : cases) {
    std::int64_t start = 0;
    std::int64_t end = 0;
    EXPECT_EQ(MarkerSectionAround(*arrangement, c.cursor, start, end), c.found) << c.cursor;
    if (c.found) EXPECT_EQ(start, c.start) << c.cursor;
    if (c.found) EXPECT_EQ(end, c.end) << c.cursor;
  }
  // The click is at 0, before the first marker, and the cursor at 3 bars. The live item and the
  // loop of 2..6 bars therefore come from the cursor, not from the click.
  Build(StateAt(0, 3 * kMenuBar));
  EXPECT_FALSE(Logged(sink, L"1:grey " + std::to_wstring(kLoopAroundSelection)));
  EXPECT_TRUE(ExecuteRulerMenuCommand(view, kLoopAroundSelection, StateAt(0, 3 * kMenuBar)));
  EXPECT_EQ(arrangement->GetLoopStart(), 2 * kMenuBar);
  EXPECT_EQ(arrangement->GetLoopEnd(), 6 * kMenuBar);
  EXPECT_TRUE(arrangement->IsLoopEnabled());
  // Before the first marker there is nothing around the cursor.
  RecordingMenuSink before;
  {
    // A second sink, because the first still holds the lines of the menu with the live item.
    MenuBuilder menu(before);
    BuildRulerMenu(menu, StateAt(0, kMenuBar));
  }
  EXPECT_TRUE(Logged(before, L"1:grey " + std::to_wstring(kLoopAroundSelection)));
}

}  // namespace
