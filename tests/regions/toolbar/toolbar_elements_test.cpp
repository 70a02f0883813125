/*
 * Tests the toolbar's buttons against a real editor view and arrangement: tool choice, snapping,
 * region toggles, solo reset with undo and redo, new tracks and the Alt letter keys. Each fixture
 * test shows a toolbar of just the elements it names, presses one or sends a key, then checks the
 * view, the profile, the track or the history behind it. Many button states follow queued signals,
 * so the tests deliver the queue before reading them. Where a test asks whether a signal is
 * queued, it must do so before the next delivery, which empties the queue.
 */
#include <gtest/gtest.h>

#include "editor/view/grid_menu.h"
#include "model/tracks/track.h"
#include "regions/toolbar/history_buttons.h"
#include "regions/toolbar/snap_element.h"
#include "regions/toolbar/tool_elements.h"
#include "regions/toolbar/track_state_button.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/toolbar/toolbar_fixture.h"

namespace {

using tarvik_test::ToolbarTest;
using namespace tarvik_test::toolbar_id;


TEST_F(ToolbarTest, ToolButtonsFollowTheToolAndTheModifierTool) {
  Show({kSelect, kPencil, kZoomY});
  auto& select = ElementOf<ToolElementButton>(kSelect);
  auto& pencil = ElementOf<ToolElementButton>(kPencil);
  auto& zoomY = ElementOf<ToolElementButton>(kZoomY);
  EXPECT_TRUE(select.IsHighlighted());
  EXPECT_TRUE(Press(pencil));
  // The buttons learn of the new tool through a queued signal. Delivering it also leaves the queue
  // empty, so the check after the second press can only see what that press posted.
  SignalQueue::DeliverPending();
  EXPECT_EQ(view.Tool(), 3);
  EXPECT_EQ(profile.lastTool, 3);
  EXPECT_TRUE(pencil.IsHighlighted());
  EXPECT_FALSE(select.IsHighlighted());
  // The tool in use again: nothing is posted.
  Press(pencil);
  EXPECT_FALSE(view.ToolChanged.IsQueued());
  EXPECT_FALSE(zoomY.IsHighlighted());
}

// The low hex digit n of a code names the note 1/2^n, and the high digit its kind: 1 plain, 2
// triplet, 3 dotted. 0x23 is thus 1/2^3 as a triplet, and 0x17 is 1/2^7 = 1/128. Code 0 is the
// whole bar.
TEST(GridLabel, NamesTheGridCode) {
  EXPECT_EQ(GridLabel(0), L"Bar");
  EXPECT_EQ(GridLabel(0x12), L"1/4");
  EXPECT_EQ(GridLabel(0x23), L"1/8 (3)");
  EXPECT_EQ(GridLabel(0x33), L"1/8 (.)");
  EXPECT_EQ(GridLabel(0x17), L"1/128");
}

TEST_F(ToolbarTest, TheSnapElementSwitchesSnappingAndNamesTheGrid) {
  Show({kSnap});
  auto& snap = ElementOf<SnapElement>(kSnap);
  view.SetGrid(0x23);
  SignalQueue::DeliverPending();
  EXPECT_EQ(snap.GridButton().label, L"1/8 (3)");
  EXPECT_TRUE(snap.SnapButton().enabled);
  EXPECT_EQ(snap.SnapButton().IsHighlighted(), view.SnapEnabled());
  // The test doesn't fix whether snapping starts on or off, so it compares with the opposite of
  // what it finds.
  const bool was = view.SnapEnabled();
  // A right click switches snapping. The view, the profile and the highlight must all agree right
  // after it, without a signal delivery.
  Press(snap.SnapButton(), kEventControlRightClicked);
  EXPECT_EQ(view.SnapEnabled(), !was);
  EXPECT_EQ(profile.snapEnabled, !was);
  EXPECT_EQ(snap.SnapButton().IsHighlighted(), !was);
  // The slot holds both buttons, joined.
  EXPECT_EQ(SlotOf(kSnap).rect.width, snap.Measure(21));
  EXPECT_EQ(snap.GridButton().GetRect().x, snap.SnapButton().GetRect().Right() + 1);
}

// Building the menu and applying a choice are static and take the view, so both are tested without
// opening a popup. The sink logs what the builder adds.
TEST_F(ToolbarTest, TheSnapMenuChecksTheOptionsAndChangesThem) {
  Show({kSnap});
  view.snapClosest = false;
  view.snapPrevious = true;
  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    SnapElement::BuildSnapMenu(menu, view);
  }
  const auto has = [&](const std::wstring& line) {
    return std::find(sink.log.begin(), sink.log.end(), line) != sink.log.end();
  };
  EXPECT_TRUE(has(L"1:check 33420"));
  EXPECT_FALSE(has(L"1:check 33419"));
  // Closest and previous exclude each other: choosing one turns the other off, in the profile too.
  SnapElement::ApplySnapMenuChoice(view, SnapElement::kClosestCommand);
  EXPECT_TRUE(view.snapClosest);
  EXPECT_FALSE(view.snapPrevious);
  EXPECT_FALSE(profile.snapPrevious);
  // Choosing the option already in use turns it off and doesn't bring the other one back, so both
  // can be off.
  SnapElement::ApplySnapMenuChoice(view, SnapElement::kClosestCommand);
  EXPECT_FALSE(view.snapClosest);
  EXPECT_FALSE(view.snapPrevious);
  // The offset from the whole-note command is the low digit of the grid code: 2 gives 0x12, a
  // quarter.
  SnapElement::ApplySnapMenuChoice(view, GridMenu::kWholeCommand + 2);
  EXPECT_EQ(view.Grid(), 0x12);
  EXPECT_EQ(profile.grid, view.Grid());
  const std::int32_t grid = view.Grid();
  // Command 0 stands for no choice and must leave the grid alone.
  SnapElement::ApplySnapMenuChoice(view, 0);
  EXPECT_EQ(view.Grid(), grid);
}

TEST_F(ToolbarTest, ARegionToggleChangesTheLayout) {
  view.toggleMarker = true;
  Show({kMarkerToggle});
  auto& toggle = ElementOf<RegionToggleButton>(kMarkerToggle);
  EXPECT_TRUE(toggle.IsHighlighted());
  // A label of six characters at the fixture's 6 pixels each, plus 21 for the rest of the button:
  // 57.
  EXPECT_EQ(SlotOf(kMarkerToggle).rect.width, 6 * 6 + 21);
  Press(toggle);
  EXPECT_FALSE(view.toggleMarker);
  EXPECT_FALSE(profile.regionToggleMarker);
  // Checked without a delivery first, since that would take the signal off the queue.
  EXPECT_TRUE(view.LayoutChanged.IsQueued());
}

class ToolbarTracksTest : public ToolbarTest {
 protected:
  // The base constructor has let go of its exclusive lock by now, so this one can take it. The
  // tracks end up listed in the order of the names.
  ToolbarTracksTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (const wchar_t* name : {L"Bass", L"Drums", L"Keys"}) {
      auto* track = new Track(token);
      track->SetName(token, name);
      arrangement->AddTrack(token, track, nullptr);
    }
  }
  // Walks the track list from its first track; the index must be below the number of tracks, as
  // the walk has no end check.
  Track* TrackAt(int index) {
    Track* track = arrangement->FirstListedTrack();
    while (index-- > 0) track = arrangement->TrackAfter(track);
    return track;
  }
};

TEST_F(ToolbarTracksTest, GlobalSoloResetsAllSoloedTracksInOneUndoStep) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // Soloing directly on the tracks makes no history entry, so undo starts out disabled and the
    // reset is the first step to count.
    TrackAt(0)->SetSolo(token, true);
    TrackAt(2)->SetSolo(token, true);
    arrangement->RebuildTrackStructure(token);
  }
  Show({kUndo, kRedo, kSolo, kMute});
  auto& solo = ElementOf<TrackStateButton>(kSolo);
  auto& undo = ElementOf<UndoButton>(kUndo);
  auto& redo = ElementOf<RedoButton>(kRedo);
  EXPECT_TRUE(solo.IsHighlighted());
  EXPECT_FALSE(ElementOf<TrackStateButton>(kMute).IsHighlighted());
  EXPECT_FALSE(undo.enabled);
  EXPECT_FALSE(redo.enabled);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The heading counts the soloed tracks and their names follow in list order; Drums isn't
    // soloed and is left out.
    EXPECT_EQ(solo.HintLines(*arrangement), (std::vector<std::wstring>{L"2 soloed tracks:", L"Bass", L"Keys"}));
  }

  Press(solo);
  SignalQueue::DeliverPending();
  // Two tracks change but the history grows by one, so a single undo brings both solos back.
  EXPECT_EQ(arrangement->History().Count(), 1);
  EXPECT_FALSE(TrackAt(0)->Properties().solo);
  EXPECT_FALSE(TrackAt(2)->Properties().solo);
  EXPECT_FALSE(solo.IsHighlighted());
  EXPECT_TRUE(undo.enabled);
  EXPECT_EQ(undo.HintText(), L"Undo: Reset all soloed tracks");
  // Nothing soloed: nothing to do.
  Press(solo);
  EXPECT_EQ(arrangement->History().Count(), 1);

  Press(undo);
  SignalQueue::DeliverPending();
  EXPECT_TRUE(TrackAt(0)->Properties().solo);
  EXPECT_TRUE(TrackAt(2)->Properties().solo);
  EXPECT_TRUE(redo.enabled);
  EXPECT_FALSE(undo.enabled);
  EXPECT_EQ(redo.HintText(), L"Redo: Reset all soloed tracks");
}

TEST_F(ToolbarTest, HistoryAndNewTrackButtonsAskTheEditorForTheirMenus) {
  Show({kUndo, kRedo, kNewTrack});
  // Shift with a plain click opens the undo list just as a right click opens the redo list;
  // neither runs a history step.
  Press(ElementOf<UndoButton>(kUndo), kEventControlClicked, kEventShift);
  Press(ElementOf<RedoButton>(kRedo), kEventControlRightClicked);
  Press(ElementOf<NewTrackButton>(kNewTrack));
  Press(ElementOf<NewTrackButton>(kNewTrack), kEventControlRightClicked);
  // The recording view overrides the menu and command calls, so the log shows both which request
  // each press made and their order.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"undo menu", "redo menu", "track 32964", "add track menu"}));
}

TEST_F(ToolbarTest, LettersReleasedWithAltOpenTheMenusTheToolbarHas) {
  Show({kUndo, kRedo, kSelect});
  struct Case {
    int key, flags;
    bool used;
  };
  // Z and Y open the history lists; E (the menu bar) and G (the snap
  // element) are not in this toolbar, so those keys go on.
  const Case cases[] = {
      {'Z', kKeyAlt, false},
      {'Z', kKeyAlt | kKeyReleased | kKeyRepeat, false},
      {'Z', kKeyAlt | kKeyShift | kKeyReleased, false},
      {'Z', kKeyCtrl | kKeyReleased, false},
      {'Z', kKeyAlt | kKeyReleased, true},
      {'Y', kKeyAlt | kKeyReleased, true},
      {'E', kKeyAlt | kKeyReleased, false},
      {'G', kKeyAlt | kKeyReleased, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(view.OnKeyDown(c.key, c.flags), c.used) << static_cast<char>(c.key) << " flags " << c.flags;
  EXPECT_EQ(view.calls, (std::vector<std::string>{"undo menu", "redo menu"}));
  // Opening the lists must not undo or redo anything, nor leave an entry behind.
  EXPECT_EQ(arrangement->History().Count(), 0);
}

TEST_F(ToolbarTest, StateButtonsAreGreyOutsideAnArrangement) {
  Show({kSolo, kUndo});
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // A view without an object has no tracks or history to act on. The buttons turn grey only once
    // the queued signals are delivered, after the lock is released.
    view.SetObject(token, nullptr);
  }
  SignalQueue::DeliverPending();
  EXPECT_FALSE(ElementOf<TrackStateButton>(kSolo).enabled);
  EXPECT_FALSE(ElementOf<UndoButton>(kUndo).enabled);
}

}  // namespace
