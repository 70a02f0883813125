// The range drags every timeline pane shares, run in a Tracks pane: the
// segment drawn with the segment tool, the loop and punch drags, and the
// system drag box they wait for.
#include <gtest/gtest.h>

#include "tests/regions/tracks/tracks_pane_fixture.h"

namespace {

using namespace tracks_test;

class RangeDragTest : public TracksRegionTest {
 protected:
  void SetUp() override {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      AddTracks(token, {0});
    }
    Show();
    view.SetGrid(0);  // one bar
    view.SetSnapEnabled(true);
    view.snapEditCursor = false;
  }
  // A point a little right of a time, so that only snapping lands on it.
  Point At(std::int64_t time) const { return {view.TimeToX(time) + 3, 20}; }
  WidgetEvent Move(Point point, std::uint32_t flags = 0) const {
    WidgetEvent move{kEventMouseMove, flags, point.x, point.y};
    return move;
  }
};

TEST_F(RangeDragTest, ASegmentDragSnapsWaitsForTheDragBoxAndARightPressLeavesNoSegment) {
  TracksRegion& pane = Pane();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetSelectionRange(token, kBar, 2 * kBar);
  }
  pane.BeginSegmentDrag(At(2 * kBar));
  EXPECT_EQ(pane.dragMode, TimelineRegion::kNewSegmentDrag);
  EXPECT_EQ(pane.DragAnchorTime(), 2 * kBar);
  EXPECT_EQ(arrangement->GetSelectionEnd(), 0) << "a new segment empties the old one";
  // Inside the drag box a move does nothing.
  WidgetEvent move = Move({At(2 * kBar).x + 1, 21});
  EXPECT_TRUE(pane.OnMouseMove(move));
  EXPECT_FALSE(pane.IsDragging());
  EXPECT_EQ(arrangement->GetSelectionEnd(), 0);
  // Beyond it the segment runs from the anchor to the snapped pointer, in
  // either direction.
  move = Move(At(5 * kBar));
  EXPECT_TRUE(pane.OnMouseMove(move));
  EXPECT_TRUE(pane.IsDragging());
  EXPECT_EQ(arrangement->GetSelectionStart(), 2 * kBar);
  EXPECT_EQ(arrangement->GetSelectionEnd(), 5 * kBar);
  move = Move(At(kBar));
  pane.OnMouseMove(move);
  EXPECT_EQ(arrangement->GetSelectionStart(), kBar);
  EXPECT_EQ(arrangement->GetSelectionEnd(), 2 * kBar);
  // Shift gives the raw column time.
  move = Move(At(4 * kBar), kEventShift);
  pane.OnMouseMove(move);
  EXPECT_EQ(arrangement->GetSelectionEnd(), view.ColumnTime(move.x));
  EXPECT_NE(arrangement->GetSelectionEnd(), 4 * kBar);
  // A right press takes the segment back to 0..0.
  WidgetEvent right{kEventRightButton, 0, move.x, 20};
  EXPECT_TRUE(pane.OnRightDown(right));
  EXPECT_EQ(pane.dragMode, 0);
  EXPECT_EQ(arrangement->GetSelectionStart(), 0);
  EXPECT_EQ(arrangement->GetSelectionEnd(), 0);
  EXPECT_EQ(Widget::Captured(), nullptr);
  // A release keeps the dragged segment.
  pane.BeginSegmentDrag(At(3 * kBar));
  move = Move(At(6 * kBar));
  pane.OnMouseMove(move);
  EXPECT_TRUE(pane.OnLeftUp(move));
  EXPECT_EQ(pane.dragMode, 0);
  EXPECT_EQ(arrangement->GetSelectionStart(), 3 * kBar);
  EXPECT_EQ(arrangement->GetSelectionEnd(), 6 * kBar);
}

TEST_F(RangeDragTest, LoopAndPunchDragsSetTheirRangeOrOneEndClampedAtZero) {
  TracksRegion& pane = Pane();
  struct Case {
    int mode;
    std::int64_t from, to;              // the drag's start and the pointer
    std::int64_t startBefore, endBefore;  // the range before the drag
    std::int64_t start, end;             // and after it
  } cases[] = {
      {TimelineRegion::kLoopRangeDrag, 4 * kBar, 2 * kBar, 0, 0, 2 * kBar, 4 * kBar},
      {TimelineRegion::kLoopStartDrag, 2 * kBar, 3 * kBar, 2 * kBar, 6 * kBar, 3 * kBar, 6 * kBar},
      {TimelineRegion::kLoopStartDrag, 2 * kBar, 7 * kBar, 2 * kBar, 6 * kBar, 7 * kBar, 7 * kBar},
      {TimelineRegion::kLoopEndDrag, 6 * kBar, kBar, 2 * kBar, 6 * kBar, kBar, kBar},
      {TimelineRegion::kPunchRangeDrag, kBar, 5 * kBar, 0, 0, kBar, 5 * kBar},
      {TimelineRegion::kPunchInDrag, kBar, 3 * kBar, kBar, 5 * kBar, 3 * kBar, 5 * kBar},
      {TimelineRegion::kPunchOutDrag, 5 * kBar, 7 * kBar, kBar, 5 * kBar, kBar, 7 * kBar},
  };
  for (const Case& c : cases) {
    const bool loop = c.mode >= TimelineRegion::kLoopRangeDrag;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      if (loop)
        arrangement->SetLoopRange(token, c.startBefore, c.endBefore);
      else
        arrangement->SetPunchRange(token, c.startBefore, c.endBefore);
    }
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      pane.StartRangeDrag(token, c.mode, At(c.from));
    }
    EXPECT_EQ(pane.DragStartTime(), c.from);
    WidgetEvent move = Move(At(c.to));
    EXPECT_TRUE(pane.OnMouseMove(move));
    // A right press keeps what the drag set.
    WidgetEvent right{kEventRightButton, 0, move.x, 20};
    EXPECT_TRUE(pane.OnRightDown(right));
    EXPECT_EQ(pane.dragMode, 0);
    const std::int64_t start = loop ? arrangement->GetLoopStart() : arrangement->GetPunchStart();
    const std::int64_t end = loop ? arrangement->GetLoopEnd() : arrangement->GetPunchEnd();
    EXPECT_EQ(start, c.start) << c.mode << " to " << c.to;
    EXPECT_EQ(end, c.end) << c.mode << " to " << c.to;
  }
  // A loop start dragged before the start of time stops at 0.
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    pane.StartRangeDrag(token, TimelineRegion::kLoopStartDrag, At(kBar));
  }
  pane.UpdateLoopDrag(-kBar);
  pane.EndDrag();
  EXPECT_EQ(arrangement->GetLoopStart(), 0);
  // A loop update outside a loop drag changes nothing.
  pane.UpdateLoopDrag(3 * kBar);
  EXPECT_EQ(arrangement->GetLoopStart(), 0);
}

TEST_F(RangeDragTest, ATimeDragIsAnchoredAtTheSnappedTimeAndTheBaseLeavesItsMovesToThePane) {
  TracksRegion& pane = Pane();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    pane.BeginTimeDrag(token, At(3 * kBar));
  }
  EXPECT_EQ(pane.dragMode, TimelineRegion::kTimeDrag);
  EXPECT_EQ(pane.DragStartTime(), 3 * kBar);
  WidgetEvent move = Move(At(5 * kBar));
  EXPECT_TRUE(pane.OnMouseMove(move));  // the pane's rubber band
  EXPECT_EQ(arrangement->GetSelectionEnd(), 0);
  WidgetEvent right{kEventRightButton, 0, move.x, 20};
  EXPECT_TRUE(pane.OnRightDown(right));
  EXPECT_EQ(pane.dragMode, 0);
}

TEST_F(RangeDragTest, MovedEventsStayAfterTimeZeroSnapRelativelyAndKeepToTheirDirectionWithAlt) {
  TracksRegion& pane = Pane();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  pane.dragMode = TimelineRegion::kMoveDrag;
  pane.BeginMouseDrag({300, 20});
  const std::int64_t limits[4] = {0, 0, -2, 3};  // two rows up, three down
  pane.SetSlideSpan(2 * kBar, 100, 100 + kBar, 10, limits);
  // Events starting at 100 ticks moved by -500 ticks stop at -100.
  view.SetSnapEnabled(false);
  pane.UpdateSlideOffset(token, 2 * kBar - 500, 10, false);
  EXPECT_EQ(pane.TimeOffset(), -100);
  // The vertical offset keeps within the limits.
  pane.UpdateSlideOffset(token, 2 * kBar, 20, false);
  EXPECT_EQ(pane.VerticalOffset(), 3);
  pane.UpdateSlideOffset(token, 2 * kBar, 0, false);
  EXPECT_EQ(pane.VerticalOffset(), -2);

  // An event 100 ticks after a bar line snaps to 100 ticks after the
  // nearest line, not to the line itself; without relative snapping, to it.
  view.SetSnapEnabled(true);
  EXPECT_EQ(pane.SnapToGridAt(token, kBar + 100), kBar);
  EXPECT_EQ(pane.SnapRemainder(), 100);
  EXPECT_EQ(pane.SnapTime(token, 3 * kBar + 90, false), 3 * kBar + 100);
  EXPECT_EQ(pane.SnapTime(token, 4 * kBar + 150, false), 4 * kBar + 100);
  EXPECT_EQ(pane.SnapTime(token, 3 * kBar + kBar * 2 / 3, false), 4 * kBar) << "the line is nearer";
  pane.UpdateSlideOffset(token, 2 * kBar + kBar + 30, 10, false);
  EXPECT_EQ(pane.TimeOffset(), kBar);
  view.snapRelative = false;
  EXPECT_EQ(pane.SnapTime(token, 3 * kBar + 90, false), 3 * kBar);
  // Snap previous: the line before, except for an end edge.
  view.snapClosest = false;
  view.snapPrevious = true;
  EXPECT_EQ(pane.SnapTime(token, 3 * kBar + kBar * 2 / 3, false), 3 * kBar);
  pane.dragMode = TimelineRegion::kEndEdgeDrag;
  EXPECT_EQ(pane.SnapTime(token, 3 * kBar + kBar * 2 / 3, false), 4 * kBar);
  pane.dragMode = TimelineRegion::kMoveDrag;

  // Alt: at the press point both directions are locked; a mostly vertical
  // pointer keeps the time, a mostly horizontal one the rows.
  EXPECT_TRUE(pane.UpdateAltMode({300, 20}, true));
  EXPECT_TRUE(pane.VerticalLock() && pane.HorizontalLock());
  EXPECT_TRUE(pane.UpdateAltMode({305, 60}, true));
  pane.UpdateSlideOffset(token, 5 * kBar, 20, false);
  EXPECT_EQ(pane.TimeOffset(), 0);
  EXPECT_EQ(pane.VerticalOffset(), 3);
  EXPECT_TRUE(pane.UpdateAltMode({400, 25}, true));
  pane.UpdateSlideOffset(token, 5 * kBar, 20, false);
  EXPECT_EQ(pane.VerticalOffset(), 0);
  EXPECT_NE(pane.TimeOffset(), 0);
  EXPECT_TRUE(pane.UpdateAltMode({400, 25}, false));
  EXPECT_FALSE(pane.UpdateAltMode({400, 25}, false));
  pane.EndDrag();
}

TEST_F(TracksRegionTest, TheGhostOfAMovedBoxLiesAtItsTimeAndRowMovedByTheDrag) {
  SourceEvent* box = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {0, 0, 0});
    box = AddSeq(token, tracks[0], kBar, kBar, true);
  }
  Show();
  view.SetSnapEnabled(false);
  TracksRegion& pane = Pane();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const std::int64_t limits[4] = {0, 0, 0, 2};  // up to two rows down
  pane.SetSlideSpan(kBar, kBar, 2 * kBar, 0, limits);
  pane.UpdateSlideOffset(token, 3 * kBar, 1, false);
  Rect rect;
  int header = 0;
  ASSERT_TRUE(pane.GhostPlace(token, *box, rect, header));
  EXPECT_EQ(rect.x, view.TimeToX(3 * kBar));
  EXPECT_EQ(rect.width, view.TimeToX(4 * kBar) - view.TimeToX(3 * kBar) + 1);
  EXPECT_EQ(rect.y, pane.Rows()[1]->rect.y);
  // Beyond the last row the offset stops at the limit.
  pane.UpdateSlideOffset(token, 3 * kBar, 9, false);
  ASSERT_TRUE(pane.GhostPlace(token, *box, rect, header));
  EXPECT_EQ(rect.y, pane.Rows()[2]->rect.y);
}

}  // namespace
