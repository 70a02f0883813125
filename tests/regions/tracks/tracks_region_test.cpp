// The Tracks pane in a shown editor view on a real arrangement: its rows,
// its view state in the live snapshot, its zones and the queries on them.
#include "regions/tracks/tracks_region.h"

#include <gtest/gtest.h>

#include "tests/regions/tracks/tracks_pane_fixture.h"

namespace {

using namespace tracks_test;

TEST_F(TracksRegionTest, NestedTracksGetRowsAndBracketsFromTheTrackSpaceDown) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0, 1, 1});
  }
  Show();
  TracksRegion& pane = Pane();
  ASSERT_EQ(pane.Rows().size(), 3u);
  const int ys[] = {3, 46, 89};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pane.Rows()[i]->rect.y, ys[i]) << i;
    EXPECT_EQ(pane.Rows()[i]->rect.height, 40) << i;
    EXPECT_EQ(pane.Rows()[i]->GetTrack(), tracks[i]) << i;
  }
  EXPECT_EQ(pane.ContentHeight(), 132);
  // The group's bracket spans its children's rows; the children are
  // indented by half a button.
  EXPECT_EQ(pane.Rows()[0]->bracketHeight, 129 - 3);
  EXPECT_EQ(pane.Rows()[1]->bracketX - pane.Rows()[0]->bracketX, kButtonSize / 2);
  // Between rows there is no row; below one, the next.
  EXPECT_EQ(pane.RowAt(44), nullptr);
  EXPECT_EQ(pane.RowAtOrBelow(44), pane.Rows()[1].get());
  EXPECT_EQ(pane.RowAt(1), nullptr);
  EXPECT_EQ(pane.TrackAt(500), tracks[2]);
  EXPECT_EQ(pane.RowAt(50), pane.Rows()[1].get());
  EXPECT_EQ(pane.RowOfTrack(tracks[2]), pane.Rows()[2].get());
}

TEST_F(TracksRegionTest, ScrollAndZoomAreClampedAndKeptInTheLiveSnapshot) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0, 0, 0, 0, 0, 0});
    arrangement->InsertSnapshot(0);
  }
  Show(100);
  TracksRegion& pane = Pane();
  EXPECT_FALSE(pane.SetScrollTop(-5));
  EXPECT_EQ(pane.ScrollTop(), 0);
  EXPECT_TRUE(pane.SetTrackZoom(250));
  EXPECT_EQ(pane.TrackZoom(), 200);
  pane.ZoomTracks(200);  // the current zoom: nothing
  pane.ZoomTracks(100);
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.ContentHeight(), 3 + 6 * 43);
  EXPECT_TRUE(pane.SetScrollTop(60));
  SignalQueue::DeliverPending();
  const ZoomSnapshot live = arrangement->Snapshots().entries[0];
  EXPECT_EQ(live.third, 60);
  EXPECT_EQ(live.fourth, 100);
  EXPECT_EQ(live.word & 12u, 12u);
  // At zoom 50 each row is 20 + trunc(20 × 0.25 + 0.5) = 25 high: the
  // content shrinks from 261 to 171 and the scroll top keeps its place.
  pane.ZoomTracks(50);
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.ContentHeight(), 3 + 6 * 28);
  EXPECT_EQ(pane.ScrollTop(), (60 * 171 + 261 / 2) / 261);
  EXPECT_EQ(pane.ZoomSlider()->Position(), 150);
  EXPECT_EQ(pane.VerticalScrollBar()->Position(), pane.ScrollTop());

  // A wheel notch toward the user moves a sixteenth of the pane's height
  // down; with Ctrl held it is the editor view's.
  const int before = pane.ScrollTop();
  WidgetEvent notch{kEventWheel, 0, 300, 50};
  notch.data2 = -1.0;
  ASSERT_TRUE(pane.OnWheel(notch));
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.ScrollTop(), before + 100 / 16);
  notch.flags = kEventCtrl;
  EXPECT_FALSE(pane.OnWheel(notch));

  // A new view on the arrangement starts where this one was.
  EditorProfile other;
  other.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kTracks)), nullptr, true);
  EditorView second{false};
  second.SetSize(600, 100);
  second.SetProfile(&other);
  second.SetShown(true);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    second.SetObject(token, arrangement.get());
  }
  SignalQueue::DeliverPending();
  auto& again = dynamic_cast<TracksRegion&>(*second.GetRegions().at(0));
  EXPECT_EQ(again.TrackZoom(), 50);
  EXPECT_EQ(again.ScrollTop(), pane.ScrollTop());
}

TEST_F(TracksRegionTest, TheVerticalKeysStepZoomAndResetTheRows) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0, 0, 0, 0, 0, 0});
  }
  Show(96);
  TracksRegion& pane = Pane();
  constexpr int kUp = 0x26, kDown = 0x28, kHome = 0x24, kEnd = 0x23;
  EXPECT_TRUE(pane.OnKey(kDown, 0)) << "the pane's own: without a focus track it does nothing";
  EXPECT_EQ(pane.ScrollTop(), 0);
  EXPECT_TRUE(pane.OnKey(kDown, kKeyShift | kKeyAlt));
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.ScrollTop(), 96 / 16);
  EXPECT_TRUE(pane.OnKey(kUp, kKeyShift | kKeyCtrl | kKeyAlt));
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.TrackZoom(), 110);
  EXPECT_TRUE(pane.OnKey(kEnd, kKeyShift));
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.ScrollTop(), pane.ContentHeight() - 96);
  EXPECT_FALSE(pane.OnKey(kHome, kKeyShift | kKeyAlt));  // scrolls, but leaves the key to others
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.ScrollTop(), 0);
  EXPECT_TRUE(pane.OnKey(kHome, kKeyShift | kKeyCtrl));
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.TrackZoom(), 100);
  EXPECT_FALSE(pane.OnKey(kHome, kKeyShift | kKeyRepeat));
}

TEST_F(TracksRegionTest, TheHeaderEdgeDragStopsAtFiveAndARightPressPutsTheWidthBack) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0});
  }
  Show();
  TracksRegion& pane = Pane();
  ASSERT_EQ(view.LeftPaneWidth(), 100);
  WidgetEvent press{kEventLeftButton, 0, 50, 20};
  pane.OnLeftDown(press);  // not on the edge: on the header, a track drag
  EXPECT_EQ(pane.dragMode, tracks_drag::kTrackMove);
  WidgetEvent release{kEventLeftButton, kEventReleased, 50, 20};
  pane.OnLeftUp(release);
  EXPECT_EQ(pane.dragMode, 0);
  press.x = 97;
  ASSERT_TRUE(pane.OnLeftDown(press));
  WidgetEvent move{kEventMouseMove, 0, 147, 20};
  pane.OnMouseMove(move);
  EXPECT_EQ(view.LeftPaneWidth(), 150);
  move.x = -400;
  pane.OnMouseMove(move);
  EXPECT_EQ(view.LeftPaneWidth(), 5);
  EXPECT_EQ(profile.lastLeftPaneWidth, 5);
  WidgetEvent right{kEventRightButton, 0, -400, 20};
  EXPECT_TRUE(pane.OnRightDown(right));
  EXPECT_EQ(view.LeftPaneWidth(), 100);
  EXPECT_EQ(pane.dragMode, 0);
  // A release keeps the dragged width.
  press.x = 96;
  ASSERT_TRUE(pane.OnLeftDown(press));
  move.x = 120;
  pane.OnMouseMove(move);
  EXPECT_TRUE(pane.OnLeftUp(move));
  EXPECT_EQ(view.LeftPaneWidth(), 124);
  EXPECT_TRUE(pane.OnRightDown(right)) << "a right press is always taken";
}

TEST_F(TracksRegionTest, TheMiddleButtonDragsThePlayPositionAndARightPressCancelsWithoutRestart) {
  int begun = 0, ended = 0, cancelled = 0;
  TimelineServices services;
  services.buttonSize = [] { return kButtonSize; };
  services.beginLocateDrag = [&](Sequence&) { ++begun; };
  services.endLocateDrag = [&](LockToken&, Sequence&) { ++ended; };
  services.cancelLocateDrag = [&] { ++cancelled; };
  SetTimelineServices(std::move(services));
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0});
  }
  Show();
  TracksRegion& pane = Pane();
  WidgetEvent press{kEventMiddleButton, 0, 50, 20};
  EXPECT_TRUE(pane.OnMiddleDown(press));  // over the header: nothing
  EXPECT_EQ(pane.dragMode, 0);
  press.x = view.TimeToX(2 * kBar);
  EXPECT_TRUE(pane.OnMiddleDown(press));
  EXPECT_EQ(pane.dragMode, TimelineRegion::kMiddlePositionDrag);
  EXPECT_EQ(arrangement->playPosition.load(), 2 * kBar) << "the press snaps to the grid";
  WidgetEvent move{kEventMouseMove, 0, view.TimeToX(5 * kBar), 20};
  EXPECT_TRUE(pane.OnMouseMove(move));
  EXPECT_EQ(arrangement->playPosition.load(), view.ColumnTime(move.x));
  EXPECT_TRUE(pane.OnRightDown(move));
  EXPECT_EQ(pane.dragMode, 0);
  EXPECT_EQ(arrangement->playPosition.load(), view.ColumnTime(move.x)) << "the position stays";
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(ended, 0) << "a cancelled drag does not restart";
  // A release ends the drag, which restarts when the transport asks.
  EXPECT_TRUE(pane.OnMiddleDown(press));
  EXPECT_TRUE(pane.OnMiddleUp(press));
  EXPECT_EQ(begun, 2);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(pane.dragMode, 0);
}

TEST_F(TracksRegionTest, ADragBeyondTheTimeAreaScrollsOnTheHeartbeatAndThePositionFollows) {
  Signal heartbeat;
  std::uint32_t clock = 1000;
  TimelineServices services;
  services.buttonSize = [] { return kButtonSize; };
  services.heartbeat = &heartbeat;
  services.nowMs = [&] { return clock; };
  SetTimelineServices(std::move(services));
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0});
  }
  Show();
  TracksRegion& pane = Pane();
  const auto tick = [&](std::uint32_t ms) {
    clock += ms;
    heartbeat.Emit();
    SignalQueue::DeliverPending();
  };
  WidgetEvent press{kEventMiddleButton, 0, view.TimeToX(kBar), 20};
  ASSERT_TRUE(pane.OnMiddleDown(press));
  SignalQueue::DeliverPending();
  const std::int64_t start = view.GetVisibleStart();
  const std::int64_t length = view.GetVisibleLength();
  const int width = view.TimeAreaWidth();
  // Inside the time area nothing scrolls.
  tick(100);
  EXPECT_EQ(view.GetVisibleStart(), start);
  // Fourteen pixels beyond the right edge: 500 pixels a second.
  WidgetEvent move{kEventMouseMove, 0, view.FirstColumn() + width - 1 + 14, 20};
  ASSERT_TRUE(pane.OnMouseMove(move));
  tick(100);
  EXPECT_EQ(view.GetVisibleStart(), start + 50 * length / width);
  EXPECT_EQ(arrangement->playPosition.load(), view.ColumnTime(move.x)) << "the drag follows";
  // Right at the edge steps too small for a pixel add up.
  move.x = view.FirstColumn() + width;
  ASSERT_TRUE(pane.OnMouseMove(move));
  const std::int64_t slow = view.GetVisibleStart();
  for (int i = 0; i < 3; ++i) tick(25);
  EXPECT_EQ(view.GetVisibleStart(), slow);
  tick(25);
  EXPECT_GT(view.GetVisibleStart(), slow);
  // After the release the heartbeat moves nothing.
  ASSERT_TRUE(pane.OnMiddleUp(move));
  const std::int64_t released = view.GetVisibleStart();
  tick(100);
  EXPECT_EQ(view.GetVisibleStart(), released);
}

TEST_F(TracksRegionTest, TimesSnapToTheNearerOfTheGridAndThePlayCursor) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0});
  }
  Show();
  TracksRegion& pane = Pane();
  view.SetGrid(0);  // one bar
  arrangement->playPosition.store(kBar * 3 / 2);
  struct Case {
    bool snapping, cursor, noCursor;
    std::int64_t time, snapped;
  } cases[] = {
      {false, true, false, kBar * 7 / 5, kBar * 7 / 5},  // snapping off
      {true, false, false, kBar * 7 / 5, kBar},          // the bar line before
      {true, false, false, kBar * 8 / 5, 2 * kBar},      // the nearer bar line
      {true, true, false, kBar * 7 / 5, kBar * 3 / 2},   // the cursor is nearer
      {true, true, true, kBar * 7 / 5, kBar},            // the cursor not asked for
      {true, true, false, kBar / 10, 0},                 // the grid is nearer
  };
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  for (const Case& c : cases) {
    view.SetSnapEnabled(c.snapping);
    view.snapEditCursor = c.cursor;
    EXPECT_EQ(pane.SnapTime(token, c.time, c.noCursor), c.snapped) << c.time << " " << c.cursor << c.noCursor;
  }
}

TEST_F(TracksRegionTest, ZonesOfTheVisibleEventsAndTheZoneUnderAPoint) {
  SourceEvent* early = nullptr;
  SourceEvent* late = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0, 0});
    early = AddSeq(token, tracks[0], 0, 2 * kBar, true);
    late = AddSeq(token, tracks[0], kBar, 2 * kBar, false);
    AddSeq(token, tracks[1], 12 * kBar, kBar, false);  // beyond the visible end
  }
  Show();
  TracksRegion& pane = Pane();
  const auto& first = pane.Rows()[0]->zones;
  ASSERT_EQ(first.size(), 2u);
  EXPECT_TRUE(pane.Rows()[1]->zones.empty());
  EXPECT_EQ(first[0]->GetEvent(), early);
  EXPECT_EQ(first[0]->Kind(), EventZoneKind::kSequence);
  EXPECT_EQ(first[0]->rect.y, 3);
  EXPECT_EQ(first[0]->rect.height, 40);
  // Where both overlap the selected earlier one wins; right of it the later.
  const int both = view.TimeToX(kBar + kBar / 2);
  EXPECT_EQ(pane.ZoneAt(pane.Rows()[0].get(), {both, 20})->GetEvent(), early);
  EXPECT_EQ(pane.ZoneAt(pane.Rows()[0].get(), {view.TimeToX(5 * kBar / 2), 20})->GetEvent(), late);
  EXPECT_EQ(pane.ZoneAt(pane.Rows()[0].get(), {view.FirstColumn() - 1, 20}), nullptr);

  // A scroll keeps the zones (reused in place) at their new places.
  EventZone* reused = first[0].get();
  pane.SetScrollTop(10);
  SignalQueue::DeliverPending();
  ASSERT_EQ(pane.Rows()[0]->zones.size(), 2u);
  EXPECT_EQ(pane.Rows()[0]->zones[0].get(), reused);
  EXPECT_EQ(reused->rect.y, -7);

  // An edit of the events rebuilds the zones.
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Remove(late);
    scope.Commit();
    Event::Delete(late, true);
  }
  SignalQueue::DeliverPending();
  ASSERT_EQ(pane.Rows()[0]->zones.size(), 1u);
  EXPECT_EQ(pane.Rows()[0]->zones[0]->GetEvent(), early);
}

TEST_F(TracksRegionTest, LabelsAreAtLeast49WideAndNeedToReachIntoTheTimeArea) {
  EXPECT_EQ(LabelWidth(40, false, 0), 49);
  EXPECT_EQ(LabelWidth(41, false, 0), 49);
  EXPECT_EQ(LabelWidth(42, false, 0), 50);
  EXPECT_EQ(LabelWidth(40, true, 16), 68);
  ParamEvent* before = nullptr;
  ParamEvent* inside = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0});
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    before = CreateEventOf<ParamEvent>();
    before->Set(kBar / 2, 1, nullptr, tracks[0]);
    scope.Insert(before, nullptr);
    inside = CreateEventOf<ParamEvent>();
    inside->Set(3 * kBar, 5, nullptr, tracks[0]);
    scope.Insert(inside, nullptr);
    scope.Commit();
  }
  Show();
  view.SetTimeRange(2 * kBar, 10 * kBar);
  SignalQueue::DeliverPending();
  const auto& zones = Pane().Rows()[0]->zones;
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones[0]->GetEvent(), inside);
  EXPECT_EQ(zones[0]->rect.width, 49);
  // The header strip hits at full width, below it only the left column.
  const Rect r = zones[0]->rect;
  EXPECT_TRUE(zones[0]->HitTest({r.x + 48, r.y + r.height - 1}));
  EXPECT_FALSE(zones[0]->HitTest({r.x + 49 + 10, r.y + r.height - 1}));
}

}  // namespace
