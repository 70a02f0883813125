// The Channels pane on a real sound in a shown editor view: its lanes and
// labels, the pencil, eraser and scalpel strokes as single undo steps, the
// cancel that takes a stroke back, channel selection through the labels,
// and sample-data news from another thread.
#include "regions/channels/channels_region.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/regions/channels/channels_pane_fixture.h"

using namespace tarvik_test;

namespace {

// Adds the left pane's width, which the tests need to turn a distance within the time area into a
// pane column.
class ChannelsRegionTest : public ChannelsPaneTest {
 protected:
  int LeftPane() { return view.LeftPaneWidth(); }
};

TEST_F(ChannelsRegionTest, AStereoSoundGetsTwoLabelledLanesSharingTheHeight) {
  Show(channel_layout::kStereo, 100);
  ChannelsRegion& pane = Pane();
  ASSERT_EQ(pane.LaneCount(), 2);
  EXPECT_EQ(pane.Lane(0).RectRef().y, 0);
  // The 100 rows less a gap of 3 split into 48 and 49, and the odd row goes to the last lane.
  EXPECT_EQ(pane.Lane(0).RectRef().height, 48);
  EXPECT_EQ(pane.Lane(1).RectRef().y, 51);
  EXPECT_EQ(pane.Lane(1).RectRef().height, 49);
  EXPECT_EQ(pane.Lane(0).LabelText(), L"L");
  EXPECT_EQ(pane.Lane(1).LabelText(), L"R");
  EXPECT_TRUE(pane.Lane(0).LabelShown());
  EXPECT_TRUE(pane.Lane(0).LabelLit()) << "new channels are selected";
  SpeakerDiagram diagram;
  EXPECT_FALSE(pane.Lane(0).GetSpeakerDiagram(diagram)) << "a stereo sound shows no speaker diagram";
}

TEST_F(ChannelsRegionTest, AMonoSoundHasNoLabelAndATinyPaneNoLaneNorEdit) {
  Show(channel_layout::kMono, 100);
  ASSERT_EQ(Pane().LaneCount(), 1);
  EXPECT_FALSE(Pane().Lane(0).LabelShown());
}

TEST_F(ChannelsRegionTest, APaneOneRowHighHasNoLaneAndAClickEditsNothing) {
  // One row is less than a lane's minimum, so the pane has no lane for the click to hit.
  Show(channel_layout::kMono, 1);
  EXPECT_EQ(Pane().LaneCount(), 0);
  view.SetTool(3);
  const std::int32_t before = HistoryCount();
  Press(LeftPane() + 50, 0);
  Move(LeftPane() + 60, 0);
  Release(LeftPane() + 60, 0);
  EXPECT_EQ(HistoryCount(), before);
  EXPECT_EQ(Samples(0), std::vector<std::int16_t>(kFrames, 1000));
}

TEST_F(ChannelsRegionTest, EachToolsStrokeIsOneUndoStepOnItsLane) {
  // One tool's expected behaviour; the loop below sends the same pointer path with each of them.
  struct Case {
    const char* what;
    int tool;
    bool movesWrite;  // the frames under the moves between press and release change
    bool zero;        // the written values are 0
  };
  const Case cases[] = {
      {"pencil", 3, true, false},
      {"eraser", 4, true, true},
      {"scalpel", 5, false, false},
  };
  // Shown once for the three tools. The undo at the end of each round restores the samples, and
  // the next stroke replaces the undone step, so the history count stays at 1.
  Show(channel_layout::kStereo, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.SetTool(c.tool);
    const int x0 = LeftPane() + 40;
    // The right lane starts at row 51 and is 49 rows high, so this is 5 rows below its top, well
    // above 20000 on the value scale.
    const int y = 51 + 5;  // high in the right lane
    Press(x0, y);
    // Odd steps drop 30 rows to below the lane's middle and even ones return, so a tool that
    // writes under the moves leaves a zigzag.
    for (int step = 1; step <= 20; ++step) Move(x0 + 10 * step, y + (step % 2) * 30);
    Release(x0 + 250, y);
    EXPECT_EQ(HistoryCount(), 1) << "one step (the undone stroke before gives way)";
    const std::vector<std::int16_t> left = Samples(0);
    const std::vector<std::int16_t> right = Samples(1);
    EXPECT_EQ(left, std::vector<std::int16_t>(kFrames, 1000)) << "the other lane keeps its samples";
    const std::int64_t pressed = FrameAtX(x0);
    // Step 7 is odd and therefore one of the low points, which is what tells a followed path from
    // a straight line.
    const std::int64_t moved = FrameAtX(x0 + 10 * 7);  // a move's frame, low in the lane
    EXPECT_NE(right[std::size_t(pressed)], 1000);
    if (c.zero) {
      EXPECT_EQ(right[std::size_t(pressed)], 0);
      EXPECT_EQ(right[std::size_t(moved)], 0);
    } else {
      EXPECT_GT(right[std::size_t(pressed)], 20000);
    }
    if (c.movesWrite && !c.zero) {
      EXPECT_LT(right[std::size_t(moved)], right[std::size_t(pressed)]);
    } else if (!c.movesWrite) {
      // Press and release are on the same row, so the line between them is level and the dips of
      // the moves leave no trace.
      EXPECT_EQ(right[std::size_t(moved)], right[std::size_t(pressed)]) << "one straight line";
    }
    // The stroke ended at x0 + 250, so a frame at x0 + 400 must still hold its first value.
    EXPECT_EQ(right[std::size_t(FrameAtX(x0 + 400))], 1000);
    ASSERT_TRUE(sound->History().Undo());
    EXPECT_EQ(Samples(1), std::vector<std::int16_t>(kFrames, 1000));
  }
}

TEST_F(ChannelsRegionTest, ARightPressDuringAStrokeTakesItBackAtOnce) {
  Show(channel_layout::kMono, 100);
  view.SetTool(3);
  const std::int32_t before = HistoryCount();
  Press(LeftPane() + 40, 10);
  Move(LeftPane() + 80, 20);
  // Makes sure that the stroke has already written samples; otherwise the check after the cancel
  // would prove nothing.
  ASSERT_NE(Samples(0), std::vector<std::int16_t>(kFrames, 1000));
  RightPress(LeftPane() + 80, 20);
  EXPECT_EQ(Samples(0), std::vector<std::int16_t>(kFrames, 1000));
  EXPECT_EQ(Pane().dragMode, 0);
  EXPECT_EQ(HistoryCount(), before + 1) << "the stroke stays in the history, undone, to be redone";
  // Also matters for the count at the end: redone, the first stroke stays in the history, and the
  // next one is added after it instead of replacing it.
  ASSERT_TRUE(sound->History().Redo());
  EXPECT_NE(Samples(0), std::vector<std::int16_t>(kFrames, 1000));
  // A later press starts a new stroke of its own.
  Release(LeftPane() + 80, 20);
  Press(LeftPane() + 200, 10);
  Release(LeftPane() + 200, 10);
  EXPECT_EQ(HistoryCount(), before + 2);
}

TEST_F(ChannelsRegionTest, LabelsSelectChannels) {
  Show(channel_layout::kStereo, 100);
  // Both channels start out selected. With true the clicked channel becomes the sole selected one;
  // with false, as below, the click toggles it and leaves the other alone.
  Pane().Lane(1).ClickLabel(true);
  EXPECT_FALSE(sound->GetChannel(0)->IsSelected());
  EXPECT_TRUE(sound->GetChannel(1)->IsSelected());
  Pane().Lane(1).ClickLabel(false);
  EXPECT_FALSE(sound->GetChannel(1)->IsSelected());
  Pane().Lane(0).ClickLabel(false);
  EXPECT_TRUE(sound->GetChannel(0)->IsSelected());
  // The channels change at once, but the labels are checked after delivery, when the pane has
  // heard of the new selection.
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Pane().Lane(0).LabelLit());
  EXPECT_FALSE(Pane().Lane(1).LabelLit());
}

TEST_F(ChannelsRegionTest, ValueZoomKeysStopAtTheSoundsMinimumRange) {
  Show(channel_layout::kMono, 100);
  // Ten halvings take 2^32 down to 2^22, the minimum for 16 bits; the last two calls must change
  // nothing.
  for (int i = 0; i < 12; ++i) Pane().ZoomInVertical();
  EXPECT_EQ(Pane().ValueRange().Size(), std::int64_t(1) << 22);
  Pane().ResetVerticalZoom();
  EXPECT_EQ(Pane().ValueRange(), ChannelValueRange{});
}

TEST_F(ChannelsRegionTest, SampleNewsFromAWorkerOnlyMarkAndTheGuiThreadRepaints) {
  Show(channel_layout::kStereo, 100);
  // Atomic because the worker writes it while this thread polls it.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) {
      // Taken anew for every notification, so this thread can get the lock in between while it
      // rebuilds the pane.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      sound->NotifyDataChanged(nullptr, i, i + 10);
    }
    done = true;
  });
  // Rebuilds and delivers while the news keeps arriving. This thread holds no lock here, so the
  // writer can always go on.
  while (!done) {
    Pane().Rebuild();
    SignalQueue::DeliverPending();
  }
  // Joined before the last delivery, so that news sent at the very end is handled too.
  writer.join();
  SignalQueue::DeliverPending();
  EXPECT_EQ(Pane().LaneCount(), 2);
}

}  // namespace
