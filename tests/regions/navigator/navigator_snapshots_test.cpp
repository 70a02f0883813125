// The navigator's zoom snapshots: the grouping and layout of the buttons,
// the match test, and on a real arrangement in a shown editor view (with
// and without a Tracks pane) adding, recalling and returning, overwriting,
// deleting and moving through clicks and menu commands, the hover preview
// that ends 100 ms after the pointer left, and the frame that follows the
// Tracks pane's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_tree_input.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/navigator/navigator_region.h"
#include "regions/navigator/navigator_regions.h"
#include "regions/navigator/view_snapshot_recall.h"
#include "regions/navigator/navigator_snapshot_menus.h"
#include "regions/navigator/snapshot_button_layout.h"
#include "regions/tracks/tracks_region.h"
#include "regions/tracks/tracks_regions.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/model_fixtures.h"

namespace {

using namespace snapshot_menu;

// Tests the zoom snapshots from the pure layout and match functions up to clicks on a shown pane.
// A click or menu command changes the arrangement's snapshot table or the view, queued signals
// carry the change back, and the tests then read the buttons, the table and the visible range. The
// fixture supplies the clock and heartbeat, so the delayed end of the hover preview runs on test
// time. Entry 0 of the table is the live view, and the stored snapshots follow from 1. Ranges are
// multiples of this bar.
constexpr std::int64_t kSnapBar = 65536;

// Entry 0, the live one, is left as constructed and the flags go to entries 1 onward, so count is
// one more than the snapshots: nine flags give 10.
ZoomSnapshots TableOf(const std::vector<std::uint32_t>& flags) {
  ZoomSnapshots table;
  table.count = static_cast<int>(flags.size()) + 1;
  for (std::size_t i = 0; i < flags.size(); ++i) table.entries[i + 1].word = flags[i];
  return table;
}

TEST(SnapshotButtonLayout, GroupsJoinEqualPartsAndTheAddButtonJoinsAFullLastGroup) {
  // Button size 21: unit 5, width 24, corner 0 at roundness 0 and 6 at 200.
  constexpr int kStart = 200, kHeight = 40, kSize = 21, kRound = 200;
  constexpr int u = 5, w = 24, r = 6, y = (kHeight - kSize) / 2;

  // Nothing stored: the add button alone, a unit left of the time columns.
  SnapshotButtonsLayout none = LayOutSnapshotButtons(GroupSnapshots(TableOf({})), kStart, kHeight, kSize, kRound);
  ASSERT_TRUE(none.shown);
  ASSERT_TRUE(none.addShown);
  EXPECT_EQ(none.count, 0);
  // The face ends at 200 - 5 = 195 and is 24 + 2 * 6 = 36 wide, so it starts at 159. Kind 0 has
  // room for a corner on both sides; below, kind 1 has it on the left, 2 on the right, and 5 on
  // neither.
  EXPECT_EQ(none.add.face, (Rect{kStart - u - (w + 2 * r), y, w + 2 * r, kSize}));
  EXPECT_EQ(none.add.kind, 0);

  // 1 and 2 recall everything, 3 only the timeline offset: two groups, the
  // add button alone.
  const SnapshotGrouping two = GroupSnapshots(TableOf({15, 15, 1}));
  EXPECT_EQ(two.shown, 3);
  // Bit n marks a gap after snapshot n: after 2 because the recalled parts change, and after 3
  // because that group does not recall everything, so the add button stays out of it.
  EXPECT_EQ(two.breaks, (1u << 2) | (1u << 3));
  SnapshotButtonsLayout split = LayOutSnapshotButtons(two, kStart, kHeight, kSize, kRound);
  EXPECT_EQ(split.add.kind, 0);
  EXPECT_EQ(split.buttons[2].kind, 0);
  // The positions follow from right to left: the add button starts at 159, so the third button
  // spans 118 to 154, the second 83 to 113, and the first ends at 82, a pixel from its neighbour.
  EXPECT_EQ(split.buttons[2].face.Right(), split.add.face.x - u);
  EXPECT_EQ(split.buttons[2].face.width, w + 2 * r);
  EXPECT_EQ(split.buttons[1].kind, 2);
  EXPECT_EQ(split.buttons[1].rightInset, r);
  EXPECT_EQ(split.buttons[1].face.Right(), split.buttons[2].face.x - u);
  EXPECT_EQ(split.buttons[0].kind, 1);
  EXPECT_EQ(split.buttons[0].leftInset, r);
  EXPECT_EQ(split.buttons[0].face.Right(), split.buttons[1].face.x - 1);
  // The areas reach a unit into a gap between groups and a pixel towards a
  // neighbour of the same group.
  EXPECT_EQ(split.buttons[1].bound, (Rect{split.buttons[1].face.x - 1, y - u, w + r + 1 + u, kSize + 2 * u}));

  // Two full snapshots: the add button closes their group.
  SnapshotButtonsLayout joined =
      LayOutSnapshotButtons(GroupSnapshots(TableOf({15, 15})), kStart, kHeight, kSize, kRound);
  // With a corner on one side the add button is 24 + 6 = 30 wide and starts at 165; the button in
  // the middle of the group is the bare 24 and ends at 164.
  EXPECT_EQ(joined.add.kind, 2);
  EXPECT_EQ(joined.add.face.width, w + r);
  EXPECT_EQ(joined.buttons[1].kind, 5);
  EXPECT_EQ(joined.buttons[1].face.width, w);
  EXPECT_EQ(joined.buttons[1].face.Right(), joined.add.face.x - 1);
  EXPECT_EQ(joined.buttons[0].kind, 1);

  // Nine: no add button, the last one ends where it would have.
  SnapshotButtonsLayout full = LayOutSnapshotButtons(
      GroupSnapshots(TableOf({15, 15, 15, 15, 15, 15, 15, 15, 15})), kStart, kHeight, kSize, kRound);
  EXPECT_FALSE(full.addShown);
  EXPECT_EQ(full.count, 9);
  EXPECT_EQ(full.buttons[8].face.Right(), kStart - u);
  EXPECT_EQ(full.buttons[8].kind, 2);

  // Lower than a button and two units: nothing.
  EXPECT_FALSE(LayOutSnapshotButtons(two, kStart, kSize + 2 * u - 1, kSize, kRound).shown);
  // A table without even the live entry shows no buttons.
  ZoomSnapshots empty;
  EXPECT_EQ(GroupSnapshots(empty).shown, 0);
}

TEST(SnapshotButtonLayout, ASnapshotMatchesWhenEveryPartItRecallsIsTheViews) {
  // After the word come the values that bits 1, 2, 4 and 8 select: timeline start, timeline
  // length, track scroll and track zoom. The view state lists them in the same order.
  const ZoomSnapshot all{15, 100, 50, 30, 80};
  const SnapshotViewState view{100, 50, 30, 80};
  struct Case {
    ZoomSnapshot snapshot;
    SnapshotViewState view;
    bool hasTracks, matches;
  };
  // A value whose bit is not set is ignored, as 999 is when the word is 1, while 51 against 50
  // counts under bit 2. A word of 0 is a case of its own: with no part to compare nothing differs,
  // yet it must not match.
  const Case cases[] = {
      {all, view, true, true},
      {all, {100, 50, 31, 80}, true, false},
      {all, {100, 50, 31, 80}, false, true},  // without a Tracks pane only the timeline counts
      {{1, 100, 0, 0, 0}, {100, 999, 1, 1}, true, true},
      {{0, 100, 50, 30, 80}, view, true, false},  // recalls nothing
      {{2, 0, 50, 0, 0}, {7, 51, 0, 0}, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnapshotMatchesView(c.snapshot, c.view, c.hasTracks), c.matches) << c.snapshot.word;
}

TEST(SnapshotMenus, TheMenusGreyWhatCannotBeDone) {
  RecordingMenuSink full;
  {
    MenuBuilder menu(full);
    BuildAddSnapshotMenu(menu, 9);
  }
  // Walks the ids from the first to the last kind of new snapshot, so these constants have to stay
  // consecutive.
  for (int id = kNewTimelineOffset; id <= kNewVerticalZoom; ++id)
    EXPECT_NE(std::find(full.log.begin(), full.log.end(), L"1:grey " + std::to_wstring(id)), full.log.end()) << id;
  EXPECT_EQ(std::find(full.log.begin(), full.log.end(), L"1:grey 33321"), full.log.end());

  RecordingMenuSink first;
  {
    MenuBuilder menu(first);
    BuildSnapshotMenu(menu, {0, 3, kSnapshotTimelineOffset | kSnapshotVerticalZoom, true});
  }
  const auto has = [&first](const std::wstring& line) {
    return std::find(first.log.begin(), first.log.end(), line) != first.log.end();
  };
  EXPECT_TRUE(has(L"1:check 33323"));
  EXPECT_TRUE(has(L"1:uncheck 33324"));
  EXPECT_TRUE(has(L"1:check 33326"));
  EXPECT_TRUE(has(L"1:grey 33328"));  // the view shows it: nothing to overwrite
  EXPECT_TRUE(has(L"1:grey 33330"));  // the first cannot move left
  EXPECT_TRUE(has(L"1:enable 33331"));
  EXPECT_TRUE(has(L"1:enable 33327"));
}

class NavigatorSnapshotsTest : public ::testing::Test {
 protected:
  // Clock, heartbeat and button size are replaced before the view gets its profile, so time moves
  // just when a test says so. The size of 21 is the one the layout test works out.
  NavigatorSnapshotsTest() {
    TimelineServices services;
    services.buttonSize = [] { return 21; };
    services.heartbeat = &heartbeat;
    services.nowMs = [this] { return now; };
    SetTimelineServices(std::move(services));
    RegisterNavigatorRegion([] { return 11; });
    RegisterTracksRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 32 * kSnapBar);
    while (arrangement->Snapshots().count > 0) arrangement->RemoveSnapshot(0);
    // The loop above removes the front entry until none is left, whatever table a new arrangement
    // starts with. This puts one back, so the tests begin with the live entry and no snapshots.
    arrangement->InsertSnapshot(0);
  }
  ~NavigatorSnapshotsTest() override {
    SignalQueue::DeliverPending();
    RegisterRegionView(RegionKind::kNavigator, nullptr);
    // The services hold a pointer to heartbeat and a lambda over this fixture; both would dangle
    // once it is gone.
    SetTimelineServices({});
  }
  // Call it before Show, as the tests do. The vector keeps the pointers in the order of the rows,
  // which lets a test turn a Track back into its row number.
  void AddTracks(int count) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (int i = 0; i < count; ++i) {
      auto* track = new Track(token);
      arrangement->AddTrack(token, track, nullptr);
      track->SetHeight(token, 40.0f);
      tracks.push_back(track);
    }
    arrangement->RebuildTrackStructure(token);
  }
  // The navigator goes in first and the Tracks pane second, which at(0) here and at(1) in Tracks
  // rely on. The left pane of 300 leaves room for the buttons: by the layout test's figures nine
  // of them take 30 + 7 * 24 + 30 + 8 + 5 = 241 columns.
  NavigatorRegion& Show(bool withTracks) {
    auto navigator = RegionTypeFactoryById(static_cast<int>(RegionKind::kNavigator));
    navigator->lastHeight = 40;
    profile.lastLeftPaneWidth = 300;
    profile.InsertRegion(std::move(navigator), nullptr, true);
    if (withTracks) profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kTracks)), nullptr, true);
    view.SetSize(900, withTracks ? 240 : 60);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
    SetRange(8, 16);
    return dynamic_cast<NavigatorRegion&>(*view.GetRegions().at(0));
  }
  TracksRegion& Tracks() { return dynamic_cast<TracksRegion&>(*view.GetRegions().at(1)); }
  void SetRange(int fromBar, int toBar) {
    view.SetTimeRange(fromBar * kSnapBar, toBar * kSnapBar);
    SignalQueue::DeliverPending();
  }
  // Hands the pane a click notification with the button's address as its sender, so no pointer
  // position or hit test is involved. The signals are delivered before it returns, and callers can
  // read the table and the buttons right away.
  static void Click(NavigatorRegion& pane, ButtonControl& button, std::uint32_t flags, bool right = false) {
    WidgetEvent event{right ? kEventControlRightClicked : kEventControlClicked, flags, 0, 0,
                      reinterpret_cast<std::uintptr_t>(&button), 0.0};
    EXPECT_TRUE(pane.HandleEvent(event));
    SignalQueue::DeliverPending();
  }
  void Beat(std::uint32_t at) {
    // Set before the beat, so that a handler asking nowMs during the heartbeat gets the new time.
    now = at;
    heartbeat.Emit();
    SignalQueue::DeliverPending();
  }
  // Entry numbers are one above button numbers: Button(0), RunSnapshotCommand(id, 0) and
  // OnSnapshotHover(0, ...) mean Entry(1), while RecallSnapshot and RecallViewSnapshot take the
  // entry number itself.
  const ZoomSnapshot& Entry(int index) const { return arrangement->Snapshots().entries[static_cast<std::size_t>(index)]; }

  Signal heartbeat;
  std::uint32_t now = 1000;
  tarvik_test::Owned<Arrangement> arrangement;
  std::vector<Track*> tracks;
  EditorProfile profile;
  EditorView view{false};
};

TEST_F(NavigatorSnapshotsTest, TheAddButtonStoresTheViewAndAClickRecallsItAndReturns) {
  NavigatorRegion& pane = Show(false);
  NavigatorSnapshotButtons& buttons = pane.SnapshotButtons();
  ASSERT_EQ(buttons.AddButton().Parent(), &pane);
  EXPECT_EQ(buttons.Attached(), 0);
  EXPECT_EQ(buttons.AddButton().GetRect().Right(), view.FirstColumn() - 5);
  // The pointer over the add button's face finds it in the view.
  const Rect face = buttons.AddButton().GetRect();
  EXPECT_EQ(WidgetAt(&view, {pane.RectRef().x + face.x + 3, pane.RectRef().y + face.y + 3}), &buttons.AddButton());

  Click(pane, buttons.AddButton(), 0);
  ASSERT_EQ(arrangement->Snapshots().count, 2);
  EXPECT_EQ(Entry(1).word, 15u);
  EXPECT_EQ(Entry(1).first, 8 * kSnapBar);
  // The second value is a length, not an end: 16 - 8 bars, which here happens to equal the start.
  EXPECT_EQ(Entry(1).second, 8 * kSnapBar);
  EXPECT_TRUE(arrangement->IsModified());
  ASSERT_EQ(buttons.Attached(), 1);
  EXPECT_TRUE(buttons.Button(0).IsHighlighted()) << "a new snapshot matches the view at once";
  EXPECT_EQ(buttons.Button(0).label, L"1");
  // With a modifier the add button does nothing.
  Click(pane, buttons.AddButton(), kEventShift);
  EXPECT_EQ(arrangement->Snapshots().count, 2);

  SetRange(0, 4);
  EXPECT_FALSE(buttons.Button(0).IsHighlighted());
  Click(pane, buttons.Button(0), 0);
  EXPECT_EQ(view.GetVisibleStart(), 8 * kSnapBar);
  EXPECT_EQ(view.GetVisibleEnd(), 16 * kSnapBar);
  EXPECT_TRUE(buttons.Button(0).IsHighlighted());
  // The memory holds the parts of the recalled snapshot; without them the next click would have
  // nothing to return to.
  EXPECT_EQ(pane.RecallMemory().flags, 15u);
  // Clicking the highlighted button again returns to the view before.
  Click(pane, buttons.Button(0), 0);
  EXPECT_EQ(view.GetVisibleStart(), 0);
  EXPECT_EQ(view.GetVisibleEnd(), 4 * kSnapBar);
  EXPECT_EQ(pane.RecallMemory().flags, 0u);
  // The frame's Shift+digit recalls straight from the table, a second time
  // as the first, and nothing past the table's count.
  SetRange(2, 3);
  EXPECT_TRUE(RecallViewSnapshot(view, 1));
  EXPECT_EQ(view.GetVisibleStart(), 8 * kSnapBar);
  EXPECT_EQ(view.GetVisibleEnd(), 16 * kSnapBar);
  EXPECT_TRUE(RecallViewSnapshot(view, 1));
  EXPECT_EQ(view.GetVisibleStart(), 8 * kSnapBar);
  EXPECT_FALSE(RecallViewSnapshot(view, 2));
  EXPECT_FALSE(RecallViewSnapshot(view, 0)) << "the live entry is no snapshot";
  // A highlighted button without a recall to return from does nothing.
  SetRange(8, 16);
  // The range matches snapshot 1, but the return above cleared the memory and the recalls straight
  // from the table did not fill it.
  EXPECT_FALSE(pane.RecallSnapshot(1));
  EXPECT_FALSE(pane.RecallSnapshot(5)) << "no such snapshot";
}

TEST_F(NavigatorSnapshotsTest, ATableWithoutTheLiveEntryGetsItBeforeTheFirstSnapshot) {
  // Leaves the table empty, so one click has to store two entries, the live one first.
  arrangement->RemoveSnapshot(0);
  NavigatorRegion& pane = Show(false);
  Click(pane, pane.SnapshotButtons().AddButton(), 0);
  ASSERT_EQ(arrangement->Snapshots().count, 2);
  EXPECT_EQ(Entry(0).first, 8 * kSnapBar);
  EXPECT_EQ(Entry(1).first, 8 * kSnapBar);
  EXPECT_EQ(pane.SnapshotButtons().Attached(), 1);
}

TEST_F(NavigatorSnapshotsTest, CtrlOverwritesAltDeletesAndTheMenusEditTheTable) {
  NavigatorRegion& pane = Show(false);
  NavigatorSnapshotButtons& buttons = pane.SnapshotButtons();
  Click(pane, buttons.AddButton(), 0);  // 1: 8..16
  SetRange(0, 2);
  // -1 names no button; the new snapshot goes to the end of the table.
  ASSERT_TRUE(pane.RunSnapshotCommand(kNewTimelineZoom, -1));  // 2: zoom only
  SignalQueue::DeliverPending();
  ASSERT_EQ(arrangement->Snapshots().count, 3);
  EXPECT_EQ(Entry(2).word, 2u);
  EXPECT_EQ(Entry(2).second, 2 * kSnapBar);
  // Two groups: 1 alone, 2 alone with the add button apart.
  EXPECT_EQ(buttons.Grouping().breaks, (1u << 1) | (1u << 2));

  // Recall of snapshot 2 keeps the start and takes the zoom.
  SetRange(4, 12);
  Click(pane, buttons.Button(1), 0);
  EXPECT_EQ(view.GetVisibleStart(), 4 * kSnapBar);
  EXPECT_EQ(view.GetVisibleEnd(), 6 * kSnapBar);

  // The overwrite takes the view's values but keeps the word at 15, which the toggle to 7 further
  // down relies on.
  Click(pane, buttons.Button(0), kEventCtrl);  // overwrite 1 with 4..6
  EXPECT_EQ(Entry(1).first, 4 * kSnapBar);
  EXPECT_EQ(Entry(1).second, 2 * kSnapBar);
  EXPECT_TRUE(buttons.Button(0).IsHighlighted());
  // Clicking another highlighted snapshot, with other flags than the
  // recalled one, does nothing; the recalled one returns.
  Click(pane, buttons.Button(0), 0);
  EXPECT_EQ(view.GetVisibleEnd(), 6 * kSnapBar);
  // The visible length of 2 bars still matches snapshot 2, and the memory of its recall survived
  // the overwrite, so this goes back to 4..12.
  Click(pane, buttons.Button(1), 0);
  EXPECT_EQ(view.GetVisibleStart(), 4 * kSnapBar);
  EXPECT_EQ(view.GetVisibleEnd(), 12 * kSnapBar);
  // A part item toggles a flag.
  pane.RunSnapshotCommand(kVerticalZoom, 0);
  // 15 without bit 8, the vertical zoom, is 7; running the command again sets the bit.
  EXPECT_EQ(Entry(1).word, 7u);
  pane.RunSnapshotCommand(kVerticalZoom, 0);
  SignalQueue::DeliverPending();

  // Swaps entries 1 and 2, so the snapshot that recalls just the zoom comes first.
  pane.RunSnapshotCommand(kMoveRight, 0);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Entry(1).word, 2u);
  EXPECT_EQ(Entry(2).word, 15u);
  pane.RunSnapshotCommand(kMoveLeft, 0);  // the first: nothing
  SignalQueue::DeliverPending();
  EXPECT_EQ(Entry(1).word, 2u);

  // Inserting before 2 keeps 2's flags for the new one, with the view's values.
  SetRange(10, 11);
  pane.RunSnapshotCommand(kInsertNew, 1);
  SignalQueue::DeliverPending();
  ASSERT_EQ(arrangement->Snapshots().count, 4);
  EXPECT_EQ(Entry(2).word, 15u);
  EXPECT_EQ(Entry(2).first, 10 * kSnapBar);
  EXPECT_EQ(Entry(3).first, 4 * kSnapBar);

  // Button 2 is entry 3, the one the insert pushed up. Deleting button 0 afterwards removes the
  // zoom snapshot, which leaves the one at bar 10.
  Click(pane, buttons.Button(2), kEventAlt);
  EXPECT_EQ(arrangement->Snapshots().count, 3);
  pane.RunSnapshotCommand(kDelete, 0);
  SignalQueue::DeliverPending();
  EXPECT_EQ(arrangement->Snapshots().count, 2);
  EXPECT_EQ(buttons.Attached(), 1);

  // Save as default, delete, and load the defaults back.
  ZoomSnapshots before = DefaultZoomSnapshots();
  pane.RunSnapshotCommand(kSaveAsDefaults, -1);
  EXPECT_EQ(DefaultZoomSnapshots().count, 2);
  // With the snapshot deleted from the arrangement, the one at bar 10 can come back from the
  // defaults alone.
  pane.RunSnapshotCommand(kDelete, 0);
  pane.RunSnapshotCommand(kLoadDefaults, -1);
  SignalQueue::DeliverPending();
  EXPECT_EQ(arrangement->Snapshots().count, 2);
  EXPECT_EQ(Entry(1).first, 10 * kSnapBar);
  // The defaults live outside the fixture, so the copy taken above is put back for the tests that
  // follow.
  DefaultZoomSnapshots() = before;
  EXPECT_FALSE(pane.RunSnapshotCommand(33316, -1));
}

TEST_F(NavigatorSnapshotsTest, NineSnapshotsHideTheAddButtonAndATenthCannotBeAdded) {
  NavigatorRegion& pane = Show(false);
  for (int i = 0; i < 9; ++i) {
    SetRange(i, i + 1);
    Click(pane, pane.SnapshotButtons().AddButton(), 0);
  }
  ASSERT_EQ(arrangement->Snapshots().count, 10);
  EXPECT_EQ(pane.SnapshotButtons().Attached(), 9);
  EXPECT_EQ(pane.SnapshotButtons().AddButton().Parent(), nullptr);
  // The add button is gone, but its commands can still be run, so they have to refuse a tenth
  // snapshot themselves, at the end and in the middle.
  pane.RunSnapshotCommand(kNewTimelineOffset, -1);
  pane.RunSnapshotCommand(kInsertNew, 3);
  EXPECT_EQ(arrangement->Snapshots().count, 10);
  EXPECT_EQ(pane.SnapshotButtons().Button(8).label, L"9");
}

TEST_F(NavigatorSnapshotsTest, HoveringPreviewsTheStoredRangeUntil100MsAfterThePointerLeft) {
  NavigatorRegion& pane = Show(false);
  Click(pane, pane.SnapshotButtons().AddButton(), 0);  // 8..16
  SetRange(0, 4);
  pane.OnSnapshotHover(0, true);
  const int x0 = view.FirstColumn();
  const int w = view.TimeAreaWidth();
  // Measured against the whole object: 8 and 16 of 32 bars are a quarter and a half of the time
  // area, although the view shows 0 to 4.
  EXPECT_EQ(pane.Preview().x, x0 + static_cast<int>(w * 8 * kSnapBar / pane.Total()));
  EXPECT_EQ(pane.Preview().Right(), x0 + static_cast<int>(w * 16 * kSnapBar / pane.Total()));
  // The pointer leaves at 1000, the fixture's start time, so the two beats come 50 and 101 ms
  // later.
  pane.OnSnapshotHover(0, false);
  Beat(1050);
  EXPECT_GT(pane.Preview().width, 0) << "still shown 50 ms after";
  Beat(1101);
  EXPECT_EQ(pane.SnapshotButtons().Hovered(), -1);
  EXPECT_EQ(pane.Preview().width, 0);
  // Coming back within the delay keeps the preview.
  pane.OnSnapshotHover(0, true);
  pane.OnSnapshotHover(0, false);
  pane.OnSnapshotHover(0, true);
  // This is 399 ms after the last leave at 1101; coming back has to cancel the pending end, or the
  // beat would clear the preview.
  Beat(1500);
  EXPECT_EQ(pane.SnapshotButtons().Hovered(), 0);
  EXPECT_GT(pane.Preview().width, 0);
}

TEST_F(NavigatorSnapshotsTest, BesideATracksPaneTheVerticalPartsRecallAndTheFrameFollowsTheRows) {
  AddTracks(8);
  NavigatorRegion& pane = Show(true);
  TracksRegion& tracksPane = Tracks();
  SignalQueue::DeliverPending();
  ASSERT_EQ(tracksPane.Rows().size(), 8u);
  ASSERT_EQ(pane.RowPixels(), 5);
  // The Tracks pane shows the first rows: the frame covers them.
  const Track* last = tracksPane.TrackAt(tracksPane.RectRef().height - 1);
  const int lastRow = static_cast<int>(std::find(tracks.begin(), tracks.end(), last) - tracks.begin());
  EXPECT_EQ(pane.Frame().frame.y, 0);
  EXPECT_EQ(pane.Frame().frame.height, (lastRow + 1) * 5);

  Click(pane, pane.SnapshotButtons().AddButton(), 0);
  EXPECT_EQ(Entry(1).third, 0);
  EXPECT_EQ(Entry(1).fourth, tracksPane.TrackZoom());
  // Row positions count from the top of the content and do not move with the scroll, so the same
  // rect.y fits again after the return below.
  tracksPane.SetScrollTop(tracksPane.Rows()[3]->rect.y);
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.Frame().frame.y, 3 * 5) << "the frame follows the scrolled rows";
  EXPECT_FALSE(pane.SnapshotButtons().Button(0).IsHighlighted());
  Click(pane, pane.SnapshotButtons().Button(0), 0);
  EXPECT_EQ(tracksPane.ScrollTop(), 0);
  Click(pane, pane.SnapshotButtons().Button(0), 0);
  EXPECT_EQ(tracksPane.ScrollTop(), tracksPane.Rows()[3]->rect.y);

  // Only the vertical zoom: the scroll keeps its relative place.
  ZoomSnapshot zoomOnly = Entry(1);
  zoomOnly.word = kSnapshotVerticalZoom;
  zoomOnly.fourth = 50;
  arrangement->SetSnapshot(1, zoomOnly);
  SignalQueue::DeliverPending();
  // Both are read before the click, since the new zoom changes the content height.
  const int height = tracksPane.ContentHeight();
  const int top = tracksPane.ScrollTop();
  Click(pane, pane.SnapshotButtons().Button(0), 0);
  SignalQueue::DeliverPending();
  EXPECT_EQ(tracksPane.TrackZoom(), 50);
  // Adding half the old height rounds to the nearest pixel: a top of 121 in 400, scaled to 250, is
  // 75.6 and gives (30250 + 200) / 400 = 76.
  EXPECT_EQ(tracksPane.ScrollTop(), (top * tracksPane.ContentHeight() + height / 2) / height);
}

TEST_F(NavigatorSnapshotsTest, DraggingInsideTheFrameScrollsTheTracksAndARightPressTakesItBack) {
  AddTracks(8);
  NavigatorRegion& pane = Show(true);
  TracksRegion& tracksPane = Tracks();
  SignalQueue::DeliverPending();
  const Rect frame = pane.Frame().frame;
  WidgetEvent press{kEventLeftButton, 0, frame.x + frame.width / 2, frame.y + 2};
  ASSERT_EQ(pane.PartAt({press.x, press.y}), NavigatorHoverPart::kFrame);
  pane.OnLeftDown(press);
  EXPECT_EQ(pane.dragMode, NavigatorRegion::kMoveFrameAndTracksDrag);
  // Ten pixels at 5 a row are two rows, so the drag that began on row 0 brings row 2 to the top,
  // with the scroll stopping 3 pixels above it.
  WidgetEvent move{kEventMouseMove, 0, press.x, press.y + 10};
  pane.OnMouseMove(move);
  SignalQueue::DeliverPending();
  const int space = 3;
  EXPECT_EQ(tracksPane.ScrollTop(), tracksPane.Rows()[2]->rect.y - space);
  WidgetEvent right{kEventRightButton, 0, move.x, move.y};
  pane.OnRightDown(right);
  SignalQueue::DeliverPending();
  EXPECT_EQ(tracksPane.ScrollTop(), 0);
  EXPECT_EQ(pane.dragMode, 0);
}

}  // namespace
