// The slide and zoom tools dragged in the Tracks pane: the hand scrolls
// time and rows, zoom X the time, zoom Y the rows about the press; a right
// press puts the view back as the drag found it.
#include <vector>

#include "regions/tracks/tracks_mouse_edit.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

using namespace tracks_test;

namespace {

// Drives the pane's own mouse handlers with made-up events and checks the scroll position, row
// zoom and time range after each step. Every test starts on twelve tracks in a 200-high pane
// showing bars 8 to 16 of 64. A drag runs Press, Move, then CancelAt or a release, and the moves
// are measured from the press.
class ToolDragTest : public TracksRegionTest {
 protected:
  void SetUp() override {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      AddTracks(token, std::vector<int>(12, 1));
      arrangement->SetEndPosition(token, 64 * kBar);
    }
    Show(200);
    view.SetTimeRange(8 * kBar, 16 * kBar);
    SignalQueue::DeliverPending();
  }
  void Press(int tool, Point at) {
    view.SetTool(tool);
    WidgetEvent press{kEventLeftButton, 0, at.x, at.y};
    Pane().OnLeftDown(press);
  }
  void Move(Point to) {
    WidgetEvent move{kEventMouseMove, 0, to.x, to.y};
    Pane().OnMouseMove(move);
    SignalQueue::DeliverPending();
  }
  void CancelAt(Point at) {
    WidgetEvent right{kEventRightButton, 0, at.x, at.y};
    Pane().OnRightDown(right);
    SignalQueue::DeliverPending();
  }
};

TEST_F(ToolDragTest, ZoomYZoomsTheRowsAboutThePressAndARightPressPutsThemBack) {
  TracksRegion& pane = Pane();
  pane.SetScrollTop(100);
  // Read before the drag, since the expected scroll position scales by the old height.
  const int oldHeight = pane.ContentHeight();
  const Point press{50, 120};
  Press(tracks_tool::kZoomY, press);
  EXPECT_EQ(pane.dragMode, tracks_drag::kViewTool);
  Move({50, 100});
  EXPECT_EQ(pane.TrackZoom(), 120) << "1 percent a pixel up";
  // Content y 220 lay under the press; it is scaled by new over old height, rounded, and the
  // press's 120 taken off. At exactly 1.2 times the height that gives 264 - 120 = 144.
  EXPECT_EQ(pane.ScrollTop(), ((100 + 120) * pane.ContentHeight() + oldHeight / 2) / oldHeight - 120)
      << "the content under the press stays there";
  EXPECT_EQ(view.GetObjectVisibleStart(), 8 * kBar) << "in the header column the time stays";
  // 280 pixels below the press would be 100 - 280 = -180 percent.
  Move({50, 400});
  EXPECT_EQ(pane.TrackZoom(), 0) << "clamped";
  CancelAt({50, 400});
  EXPECT_EQ(pane.dragMode, 0);
  EXPECT_EQ(pane.TrackZoom(), 100);
  EXPECT_EQ(pane.ScrollTop(), 100);
}

TEST_F(ToolDragTest, TheHandScrollsTimeAndRowsAndZoomXTheTime) {
  TracksRegion& pane = Pane();
  const int x = view.TimeToX(12 * kBar);
  Press(tracks_tool::kSlide, {x, 100});
  // Bar 12 is pulled to where bar 10 stood, so the start goes from 8 to 10; 20 pixels up scroll
  // the rows by 20.
  Move({view.TimeToX(10 * kBar), 80});
  const double pixel = 8.0 * kBar / view.TimeAreaWidth();
  EXPECT_NEAR(double(view.GetObjectVisibleStart()), 10.0 * kBar, pixel) << "the range follows the pointer";
  EXPECT_EQ(pane.ScrollTop(), 20);
  CancelAt({x, 80});
  EXPECT_EQ(view.GetObjectVisibleStart(), 8 * kBar);
  EXPECT_EQ(pane.ScrollTop(), 0);

  Press(tracks_tool::kZoomX, {x, 100});
  // The 40 pixels up would change the rows under zoom Y.
  Move({x + 20, 60});
  EXPECT_EQ(view.GetObjectVisibleLength(), 16 * kBar) << "20 pixels right double the length";
  EXPECT_EQ(pane.TrackZoom(), 100) << "zoom X leaves the rows";
  WidgetEvent release{kEventLeftButton, kEventReleased, x + 20, 60};
  pane.OnLeftUp(release);
  EXPECT_EQ(pane.dragMode, 0);
  EXPECT_EQ(view.GetObjectVisibleLength(), 16 * kBar) << "the release keeps it";
}

}  // namespace
