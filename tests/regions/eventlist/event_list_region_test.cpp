// The Event List pane in a shown editor view on a real arrangement: its
// rows follow the visible range and single edits, selection goes both
// ways, and edits from another thread only mark the rows until the GUI
// thread rebuilds them.
#include "regions/eventlist/event_list_region.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/event_list_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "regions/eventlist/event_list_control.h"
#include "regions/eventlist/event_list_regions.h"
#include "tests/support/model_fixtures.h"

namespace {

// Drives an Event List pane through a real EditorView and looks at its rows, their selection and
// the model behind them. Tests add markers to the arrangement, call Show to connect profile, view
// and object, then change the range, the events or the rows. Changes of range or object are
// followed by SignalQueue::DeliverPending before the rows are checked, while single edits made on
// the GUI thread are checked at once. Model access goes through a ProjectLockGuard, exclusive for
// edits and shared for reading.
constexpr std::int64_t kListBar = 65536;

class EventListRegionTest : public ::testing::Test {
 protected:
  // The region kind is registered before any test calls Show, which builds the pane from the
  // profile. The end at bar 16 lies beyond every range the tests display.
  EventListRegionTest() {
    RegisterEventListRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 16 * kListBar);
  }
  // The destructor's body runs before the members are destroyed, so signals still queued are
  // delivered while the view, profile and arrangement exist.
  ~EventListRegionTest() override { SignalQueue::DeliverPending(); }

  // Takes the lock itself; code that already holds a token, such as the recorder thread, calls the
  // overload below instead.
  Event* AddMarker(std::int64_t position, bool selected = false) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    return AddMarker(token, position, selected);
  }
  Event* AddMarker(LockToken& token, std::int64_t position, bool selected) {
    auto* marker = CreateEventOf<MarkerEvent>();
    marker->position = position;
    // Set before the insertion, so the pane meets the event already selected and the new row has
    // to copy that state.
    if (selected) marker->flags |= event_flags::kSelected;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(marker, nullptr);
    scope.Commit();
    return marker;
  }
  // The event is deleted after the commit, once the arrangement no longer holds it, and under the
  // same lock. The caller's pointer is dead afterwards.
  void RemoveEvent(Event* event) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Remove(event);
    scope.Commit();
    Event::Delete(event, true);
  }
  // The profile gets its region before the view gets the profile. The shared lock has its own
  // block, so it is released before the queued signals are delivered.
  void Show(std::int64_t start, std::int64_t end) {
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kEventList)), nullptr, true);
    view.SetSize(600, 200);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(start, end);
    SignalQueue::DeliverPending();
  }
  // Fetched anew on each call; the cast to a reference throws if the first region is another kind
  // of pane.
  EventListRegion& Pane() { return dynamic_cast<EventListRegion&>(*view.GetRegions().at(0)); }
  std::vector<Event*> RowEvents() {
    std::vector<Event*> events;
    for (std::int32_t row = 0; row < Pane().List().RowCount(); ++row) events.push_back(Pane().RowEvent(row));
    return events;
  }

  // Members are destroyed from the last to the first, so the view goes before the profile and
  // arrangement it was given.
  tarvik_test::Owned<Arrangement> arrangement;
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(EventListRegionTest, RowsAreTheEventsFromTheVisibleStartToBeforeItsEnd) {
  Event* before = AddMarker(kListBar - 1);
  Event* atStart = AddMarker(kListBar, true);
  Event* inside = AddMarker(3 * kListBar);
  Event* atEnd = AddMarker(5 * kListBar);
  Show(kListBar, 5 * kListBar);
  // The range includes its start and excludes its end: the marker at 65535 is one unit too early,
  // and the one at exactly bar 5's offset is already outside.
  EXPECT_EQ(RowEvents(), (std::vector<Event*>{atStart, inside}));
  // The events' selection is copied into the rows.
  EXPECT_TRUE(Pane().List().IsRowSelected(0));
  EXPECT_FALSE(Pane().List().IsRowSelected(1));
  view.SetTimeRange(0, 6 * kListBar);
  SignalQueue::DeliverPending();
  EXPECT_EQ(RowEvents(), (std::vector<Event*>{before, atStart, inside, atEnd}));
  // An empty range gives an empty list that is still shown.
  view.SetTimeRange(10 * kListBar, 12 * kListBar);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Pane().List().RowCount(), 0);
  EXPECT_TRUE(Pane().List().IsVisible());
}

TEST_F(EventListRegionTest, SingleInsertsAndRemovalsPatchTheRows) {
  Event* second = AddMarker(2 * kListBar);
  Event* third = AddMarker(3 * kListBar);
  Show(kListBar, 5 * kListBar);
  // Before every listed event: first; selected: a selected row.
  Event* first = AddMarker(kListBar, true);
  // No signals are delivered between the edit and this check, so the row must have been patched
  // during the commit.
  EXPECT_EQ(RowEvents(), (std::vector<Event*>{first, second, third}));
  EXPECT_TRUE(Pane().List().IsRowSelected(0));
  // Outside the range: no row.
  AddMarker(7 * kListBar);
  EXPECT_EQ(RowEvents().size(), 3u);
  RemoveEvent(second);
  EXPECT_EQ(RowEvents(), (std::vector<Event*>{first, third}));
  RemoveEvent(first);
  EXPECT_EQ(RowEvents(), (std::vector<Event*>{third}));
  // The removed row was the selected one, so the list's count has to fall with it rather than keep
  // a row that is gone.
  EXPECT_EQ(Pane().List().SelectedCount(), 0);
}

TEST_F(EventListRegionTest, SelectingRowsSelectsTheEvents) {
  Event* a = AddMarker(kListBar);
  Event* b = AddMarker(2 * kListBar, true);
  Show(0, 4 * kListBar);
  // A click's selection: the row becomes the only selected one.
  Pane().List().SelectRow(0, true);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  EXPECT_EQ(arrangement->GetSelectedEventCount(), 1);
  // The third argument decides whether the change is passed on to the event. Here it is, so b
  // becomes selected; the last call of this test passes false.
  Pane().List().SetRowState(1, true, true);
  EXPECT_TRUE(b->IsSelected());
  // The Down key moves the selection to the next row alone.
  Pane().List().SelectRow(0, true);
  EXPECT_TRUE(Pane().List().OnKey(kListKeyDown, 0));
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  Pane().List().SelectRow(0, true);
  // Without notification (the list following the model) nothing is written.
  Pane().List().SetRowState(0, false, false);
  EXPECT_TRUE(a->IsSelected());
}

TEST_F(EventListRegionTest, TheRebuildAfterAClickKeepsTheListsPlaceForTheKeys) {
  std::vector<Event*> markers;
  // The markers lie 8192 apart and the last is at 319488, well inside the eight bars shown, so row
  // numbers equal indexes into the vector.
  for (int i = 0; i < 40; ++i) markers.push_back(AddMarker(i * kListBar / 8));
  Show(0, 8 * kListBar);
  EventListControl& list = Pane().List();
  ASSERT_EQ(list.RowCount(), 40);
  const std::int32_t rowHeight = list.RowHeight();
  list.SetScrollPosition(5 * rowHeight);
  // A click on the third shown row selects its event; the selection's
  // change rebuilds the rows.
  WidgetEvent click{kEventLeftButton, 0, 10, 2 * rowHeight + rowHeight / 2};
  list.OnLeftDown(click);
  SignalQueue::DeliverPending();
  // Five rows are scrolled away and the click lies two and a half rows down, so it hits row 7.
  EXPECT_TRUE(markers[7]->IsSelected());
  // A rebuild that started from a fresh list would jump to the top and lose the focus row, and the
  // next key press would then start from the wrong place.
  EXPECT_EQ(list.ScrollPosition(), 5 * rowHeight);
  EXPECT_EQ(list.FocusRow(), 7);
  EXPECT_EQ(list.CurrentRow(), 7);
  // Down goes on from the clicked row.
  EXPECT_TRUE(list.OnKey(kListKeyDown, 0));
  SignalQueue::DeliverPending();
  EXPECT_FALSE(markers[7]->IsSelected());
  EXPECT_TRUE(markers[8]->IsSelected());
  EXPECT_EQ(arrangement->GetSelectedEventCount(), 1);
  EXPECT_EQ(list.FocusRow(), 8);
}

TEST_F(EventListRegionTest, AnotherThreadsEditsOnlyMarkTheRowsUntilTheGuiThreadRebuilds) {
  Show(0, 8 * kListBar);
  std::thread recorder([this] {
    for (int i = 0; i < 200; ++i) {
      // Locked anew for each marker, so the GUI thread can get in between two insertions.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      // Offsets run from 0 to 199 within the bars, so no two markers share a position and the
      // last, below 7 bars plus 200, stays inside the range.
      AddMarker(token, (i % 8) * kListBar + i, false);
    }
  });
  // The GUI thread scrolls and paints the rows meanwhile.
  for (int i = 0; i < 50; ++i) {
    // The end alternates between 8 and 7 bars, so each pass really changes the range while the
    // recorder is working.
    view.SetTimeRange(0, (8 - i % 2) * kListBar);
    SignalQueue::DeliverPending();
    for (std::int32_t row = 0; row < Pane().List().RowCount(); ++row) {
      // The lock covers both fetching the event and reading its position. A row may have no event
      // to give while its list is out of date, so null is accepted.
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      if (Event* event = Pane().RowEvent(row)) {
        EXPECT_LT(event->position, 8 * kListBar);
      }
    }
  }
  recorder.join();
  SignalQueue::DeliverPending();
  // The last pass, i = 49, left the end at 7 bars. Without this the 25 markers of the eighth bar
  // would be missing and only 175 rows would be found.
  view.SetTimeRange(0, 8 * kListBar);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Pane().List().RowCount(), 200);
  EXPECT_NE(Pane().RowEvent(199), nullptr);
}

TEST_F(EventListRegionTest, WithoutAnObjectTheListIsHiddenAndEmpty) {
  AddMarker(kListBar);
  Show(0, 4 * kListBar);
  ASSERT_EQ(Pane().List().RowCount(), 1);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, nullptr);
  }
  SignalQueue::DeliverPending();
  // Unlike an empty range, which leaves an empty list on show, a missing object also hides the
  // list.
  EXPECT_EQ(Pane().List().RowCount(), 0);
  EXPECT_FALSE(Pane().List().IsVisible());
}

TEST(EventListColumnsTest, ThePercentModeDecidesThePositionColumnsWidth) {
  EventListTextWidths widths;
  widths.bar = 30;
  widths.step = 20;
  widths.division = 15;
  widths.percent = 18;
  widths.kind = 40;
  EventListRegionType settings;
  settings.barWidth = 40;
  struct Case {
    PercentMode mode;
    std::int32_t position;
  };
  // Bar, step and division with their 8 pixels make 73. The value adds 18 + 4, the bar 40 + 4,
  // giving 95, 117, and 139 for both. The kind column does not depend on the mode: its text of 40
  // gets 10 more.
  for (const Case& c : {Case{PercentMode::kValue, 30 + 20 + 15 + 8 + 18 + 4},
                        Case{PercentMode::kBar, 30 + 20 + 15 + 8 + 40 + 4},
                        Case{PercentMode::kValueAndBar, 30 + 20 + 15 + 8 + 18 + 4 + 40 + 4}}) {
    settings.percentMode = c.mode;
    const EventListColumns columns = LayOutEventListColumns(widths, settings);
    EXPECT_EQ(columns.position, c.position) << static_cast<int>(c.mode);
    EXPECT_EQ(columns.kind, 50);
  }
}

}  // namespace
