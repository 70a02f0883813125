// The Curve pane's pixels while several points are moved: the move's frame
// darkened and a light mark at each selected point's new place, gone once
// the drag is taken back.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"
#include "tests/regions/curve/curve_pane_fixture.h"
#include "tests/regions/pane_look_win32.h"

namespace {

constexpr int kHeight = 101;  // row r stands for (100 - r) % of full scale

class CurveMovePreviewTest : public tarvik_test::CurvePaneTest {
 protected:
  // The pane painted whole; the green channel of a pixel.
  int GreenAt(Point at) {
    const int width = Pane().RectRef().width;
    Canvas canvas({width, kHeight});
    canvas.painter.SetWidgetRect({0, 0, width, kHeight});
    Pane().Paint(canvas.painter, {0, 0, width, kHeight});
    return canvas.Grey(at.x, at.y);
  }

  tarvik_test::ScopedPaneLook look;
};

TEST_F(CurveMovePreviewTest, TheMovedPointsAreMarkedInTheDarkenedFrame) {
  AddPoint(2, 0x40000000, 1, true);  // row 50
  AddPoint(4, 0x20000000, 1, true);  // row 75
  AddPoint(6, 0x40000000);
  Show(kHeight);
  view.SetTool(1);
  // One beat on and ten rows up: the first point lands at beat 3, row 40;
  // the frame reaches from there to beat 5 and row 65. Its spot at beat 4,
  // row 45 lies above the curve and under no mark.
  const Point landing{X(3), 39};
  const Point empty{X(4), 45};
  const int landingBefore = GreenAt(landing);
  const int emptyBefore = GreenAt(empty);

  Press(X(2), 50);
  for (int i = 1; i <= 10; ++i) Move(X(2) + (X(3) - X(2)) * i / 10, 50 - i);
  const int emptyDuring = GreenAt(empty);
  EXPECT_LT(emptyDuring, emptyBefore - 40) << "the frame is darkened";
  EXPECT_GT(GreenAt(landing), emptyDuring + 60) << "a moved point is marked";
  EXPECT_EQ(Points()[0]->position, 2 * kBeat) << "nothing moves before the release";

  RightPress(X(3), 40);
  EXPECT_EQ(GreenAt(landing), landingBefore);
  EXPECT_EQ(GreenAt(empty), emptyBefore);
}

}  // namespace
