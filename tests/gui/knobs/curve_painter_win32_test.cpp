// Curves drawn through a Painter onto a DIB: the flat default line of a
// pan lane and a continuous one-pixel line, in the lane's place.
#include <gtest/gtest.h>

#include "gui/knobs/curve_painter.h"
#include "gui/knobs/painter_curve_canvas.h"
#include "model/devices/parameter.h"
#include "model/project/project.h"
#include "tests/gui/painter/paint_canvas_win32.h"
#include "tests/support/curve_builders.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

class CurveOnDibTest : public ModelTest {
 protected:
  CurveOnDibTest() {
    curve = MakeCurveSequence(token, *project);
    lane.left = 20;
    lane.top = 30;
    lane.width = 200;
    lane.height = 50;
    lane.timeSpan = 2000;
  }
  void DrawLane(const Parameter* parameter) {
    PainterCurveCanvas target(dib.painter);
    lane.DrawCurve(target, token, *curve, parameter, nullptr, {0, 0, kCanvasWidth, kCanvasHeight});
  }
  // The dark rows of a column.
  std::vector<int> DarkRows(int x) {
    std::vector<int> rows;
    for (int y = 0; y < kCanvasHeight; ++y)
      if (dib.Grey(x, y) < 128) rows.push_back(y);
    return rows;
  }

  Owned<Project> project{new Project};
  Sequence* curve = nullptr;
  CurvePainter lane;
  Canvas dib;
};

}  // namespace

TEST_F(CurveOnDibTest, APanLaneWithoutPointsDrawsItsCentreLineAcrossTheLaneOnly) {
  auto* pan = new Parameter();
  pan->AttachChild(token, *project, nullptr);
  pan->SetKind(token, parameter_kind::kPan);
  DrawLane(pan);
  for (int x : {20, 100, 219}) EXPECT_EQ(DarkRows(x), std::vector<int>{30 + 25}) << x;
  for (int x : {19, 220}) EXPECT_TRUE(DarkRows(x).empty()) << x;
}

TEST_F(CurveOnDibTest, ARampIsAContinuousOnePixelLine) {
  AddPoints(token, *curve, {{100, 0}, {300, 0x7FFFFFFF}, {1500, 0x20000000}});
  DrawLane(nullptr);
  std::vector<int> previous;
  for (int x = 20; x < 220; ++x) {
    const std::vector<int> rows = DarkRows(x);
    ASSERT_FALSE(rows.empty()) << x;
    EXPECT_EQ(rows.back() - rows.front() + 1, static_cast<int>(rows.size())) << x;
    EXPECT_GE(rows.front(), 30);
    EXPECT_LT(rows.back(), 80);
    if (!previous.empty()) EXPECT_TRUE(rows.front() <= previous.back() + 1 && rows.back() + 1 >= previous.front()) << x;
    previous = rows;
  }
  EXPECT_EQ(DarkRows(20), std::vector<int>{79});  // 0 on the lane's bottom row
  EXPECT_EQ(DarkRows(50).front(), 30);           // the top at x 20 + 30
}
