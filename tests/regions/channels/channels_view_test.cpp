// The Channels pane's value scroll bar and zoom slider, its view tools'
// drags (slide, and zoom Y over the left pane and over the time area) with
// the cancel that restores them, and the marker keys, on a real sound in a
// shown editor view.
#include <gtest/gtest.h>

#include "gui/scrolling/scroll_bar.h"
#include "model/events/event_edit_scope.h"
#include "tests/regions/channels/channels_pane_fixture.h"

using namespace tarvik_test;

namespace {

// A quarter of the 2^32 values, which two zoom steps from the full range reach.
constexpr std::int64_t kQuarterScale = std::int64_t(1) << 30;

class ChannelsViewTest : public ChannelsPaneTest {
 protected:
  int LeftPane() { return view.LeftPaneWidth(); }
  void Settle() { SignalQueue::DeliverPending(); }
  // Leaves the button down. The caller ends the drag with Release() to keep its result or with
  // RightPress() to cancel it.
  void Drag(int tool, Point from, Point to) {
    view.SetTool(tool);
    Press(from.x, from.y);
    Move(to.x, to.y);
  }
};

TEST_F(ChannelsViewTest, TheScrollBarAndTheZoomSliderFollowAndSetTheValueRange) {
  Show(channel_layout::kStereo, 100);
  ScrollBarBase& bar = *Pane().VerticalScrollBar();
  ScrollBar& slider = *Pane().ZoomSlider();
  EXPECT_EQ(bar.Page(), ChannelValueRange::kFullSize);
  EXPECT_EQ(slider.Position(), ChannelsRegion::kZoomSteps) << "the full range";
  Pane().ZoomInVertical();
  Pane().ZoomInVertical();
  Settle();
  ASSERT_EQ(Pane().ValueRange().Size(), kQuarterScale);
  EXPECT_EQ(bar.Page(), kQuarterScale);
  // The bar counts downward from the highest value: position 0 shows the top of the scale, and
  // larger positions show lower values.
  EXPECT_EQ(bar.Position(), ChannelValueRange::kTop - Pane().ValueRange().top);
  EXPECT_EQ(bar.lineStep, kQuarterScale / 16);
  EXPECT_EQ(slider.Position(), ZoomSliderPosition(kQuarterScale, ChannelsRegion::kZoomSteps, std::int64_t(1) << 22));
  // The bar at its top shows the top values; the slider at 0 the minimum.
  bar.SetPosition(0);
  // The test calls the handler itself after setting the position, which is how the pane learns of
  // the change. The slider below works the same way.
  Pane().OnVerticalScroll();
  EXPECT_EQ(Pane().ValueRange().top, ChannelValueRange::kTop);
  EXPECT_EQ(Pane().ValueRange().Size(), kQuarterScale);
  slider.SetPosition(0);
  Pane().OnZoomSliderMoved();
  EXPECT_EQ(Pane().ValueRange().Size(), std::int64_t(1) << 22);
  // Setting the range through the slider also updates the scroll bar's page, without waiting for
  // signals.
  EXPECT_EQ(bar.Page(), std::int64_t(1) << 22);
}

TEST_F(ChannelsViewTest, ZoomDragsWeighTheLaneOrSizeTheValuesAndACancelRestoresThem) {
  Show(channel_layout::kStereo, 100);
  Pane().ZoomInVertical();  // half of full scale
  Settle();
  const ChannelValueRange half = Pane().ValueRange();
  const int inTime = LeftPane() + 100;
  // The middle of the first lane, which is 48 rows high at this point.
  const int firstLane = Pane().Lane(0).RectRef().y + 24;
  // Twenty pixels up over the left pane double the lane's share.
  Drag(8, {LeftPane() / 2, firstLane}, {LeftPane() / 2, firstLane - 20});
  EXPECT_EQ(Pane().Lane(0).weight, 2000);
  Release(LeftPane() / 2, firstLane - 20);
  // The weight changes during the drag, while the heights are checked after delivery. Of 75 spare
  // rows, 2000 against 1000 gives 50 and 25, so the lanes become 61 and 36 rows high.
  Settle();
  EXPECT_GT(Pane().Lane(0).RectRef().height, Pane().Lane(1).RectRef().height);
  // Twenty pixels down over the time area double the values shown.
  Drag(8, {inTime, firstLane}, {inTime, firstLane + 20});
  // Half of full scale doubled is the full range, the largest there is.
  EXPECT_EQ(Pane().ValueRange().Size(), 2 * half.Size());
  RightPress(inTime, firstLane + 20);
  EXPECT_EQ(Pane().ValueRange(), half) << "the cancel puts the values back";
  // Twenty pixels down halve the weight from 2000 to 1000. The cancel must return to the weight at
  // the press, 2000, and not to the initial 1000.
  Drag(8, {LeftPane() / 2, firstLane}, {LeftPane() / 2, firstLane + 20});
  EXPECT_EQ(Pane().Lane(0).weight, 1000);
  RightPress(LeftPane() / 2, firstLane + 20);
  EXPECT_EQ(Pane().Lane(0).weight, 2000) << "the cancel puts the weight back";
  EXPECT_EQ(HistoryCount(), 0) << "view drags edit nothing";
}

TEST_F(ChannelsViewTest, TheSlideToolMovesTimeAndValuesTogether) {
  Show(channel_layout::kMono, 100);
  // The full range has no room to slide in, so the values are zoomed first, and the time range is
  // narrowed for the same reason.
  Pane().ZoomInVertical();
  Settle();
  view.SetTimeRange(1024, 2048);
  Settle();
  const ChannelValueRange half = Pane().ValueRange();
  const int height = Pane().Lane(0).RectRef().height;
  const int x = LeftPane() + 200;
  Drag(6, {x, 50}, {x - 100, 60});
  EXPECT_GT(view.GetVisibleStart(), 1024) << "the time follows the pointer";
  // Ten rows down bring higher values into view: the top rises by ten rows' share of the shown
  // size, a tenth of it if the lane is 100 rows high.
  EXPECT_EQ(Pane().ValueRange().top, half.top + 10 * half.Size() / height);
  Release(x - 100, 60);
  EXPECT_FALSE(Pane().IsDragging());
}

TEST_F(ChannelsViewTest, LeftAndRightStepBetweenTheUnselectedMarkersFromTheFocusMarker) {
  Show(channel_layout::kMono, 100);
  std::vector<MarkerEvent*> markers;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *sound);
    scope.Begin();
    for (std::int64_t at : {100, 1000, 2000, 3000}) {
      auto* marker = CreateEventOf<MarkerEvent>();
      marker->position = at;
      marker->text = nullptr;
      scope.Insert(marker, nullptr);
      markers.push_back(marker);
    }
    // The keys start from the focus event, here the marker at 1000, so the first Right goes to the
    // one at 2000.
    scope.SetFocusEvent(markers[1]);
    scope.Commit();
  }
  view.SetTimeRange(0, 2048);
  Settle();
  // Reads the selection in the order of the positions, so a test can compare all four markers at
  // once.
  const auto selected = [&] {
    std::vector<bool> on;
    for (const MarkerEvent* marker : markers) on.push_back(marker->IsSelected());
    return on;
  };
  // The Windows virtual key codes of the left and right arrow keys.
  constexpr int kLeftKey = 0x25, kRightKey = 0x27;
  EXPECT_TRUE(Pane().OnKey(kRightKey, 0));
  EXPECT_EQ(selected(), (std::vector<bool>{false, false, true, false}));
  Settle();
  // Marker 2000 was visible but past seven eighths of the view, which is frame 1792. The view
  // therefore scrolls by the difference, to 2000 - 1792 = 208.
  EXPECT_EQ(view.GetVisibleStart(), 2000 - 2048 * 7 / 8) << "brought to seven eighths";
  Pane().OnKey(kLeftKey, 0);
  // The first Left goes back to 1000, the second to 100. That is left of the visible start at 208,
  // so the view has to scroll again.
  Pane().OnKey(kLeftKey, 0);
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, false, false}));
  Settle();
  EXPECT_EQ(view.GetVisibleStart(), 100) << "a marker left of the view becomes its left edge";
  // The key still counts as handled, although there is no earlier marker to go to.
  EXPECT_TRUE(Pane().OnKey(kLeftKey, 0)) << "the first marker stays";
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(ChannelsViewTest, TheLanesOfASurroundSoundShowTheirSpeakerInTheDiagram) {
  // Six channels in the top byte, and bits 0 to 5 in the mask. Lanes follow the order of the bits,
  // so lane 3 is the bass channel and lane 5 back right.
  Show(ChannelLayout((6u << 24) | 0x3Fu), 300);  // FL FR FC LFE BL BR
  SpeakerDiagram diagram;
  ASSERT_EQ(Pane().LaneCount(), 6);
  ASSERT_TRUE(Pane().Lane(0).LabelShown());
  EXPECT_EQ(Pane().Lane(0).LabelText(), L"FL");
  ASSERT_TRUE(Pane().Lane(0).GetSpeakerDiagram(diagram));
  EXPECT_EQ(diagram.dot.x, diagram.box.x) << "front left: the top left corner";
  EXPECT_EQ(diagram.dot.y, diagram.box.y);
  ASSERT_TRUE(Pane().Lane(3).GetSpeakerDiagram(diagram));
  EXPECT_EQ(diagram.dot.width, 0) << "the bass channel has no place";
  ASSERT_TRUE(Pane().Lane(5).GetSpeakerDiagram(diagram));
  // The bottom right corner: a box of 18 by 16 less a dot of 6 by 6 leaves offsets of 12 and 10.
  EXPECT_EQ(diagram.dot.x - diagram.box.x, 12) << "back right";
  EXPECT_EQ(diagram.dot.y - diagram.box.y, 10);
}

}  // namespace
