// A small object list painted onto a DIB: tree lines, the expander box,
// the selection and the drop indicator, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/signals/signal_queue.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/object_list_view.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "tests/gui/painter/paint_canvas_win32.h"

namespace {

// project
//   f        (expanded)
//     f1
//       x
//     f2
//   g
//   h        (the focus row)
class ObjectListPaintTest : public ::testing::Test {
 protected:
  ObjectListPaintTest() {
    skin.ringArcA[0].Create({9, 9}, 32, true);
    skin.ringArcB[0].Create({9, 9}, 32, true);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (auto [child, parent] : {std::pair<DatabaseObject*, DatabaseObject*>{&f, &project}, {&f1, &f}, {&x, &f1},
                                 {&f2, &f}, {&g, &project}, {&h, &project}})
      child->AttachChild(token, *parent, nullptr);
    f.SetExpanded(&view, true);
    view.skin = &skin;
    view.SetRect({0, 0, 200, 80});
    view.OnResized();
    view.SetShown(true);
    view.SetObject(token, &project);
    view.list.ScrollToRow(4);
  }
  ~ObjectListPaintTest() override { SignalQueue::DeliverPending(); }

  void Paint() {
    canvas.painter.SetWidgetRect(view.list.RectRef());
    view.list.Paint(canvas.painter, {0, 0, 200, 80});
  }
  // Within one step of the colour, or of the colour darkened by a black
  // fill at that alpha.
  bool Is(int px, int py, ColorValue color, int blackAlpha = 0) {
    const auto bgr = canvas.At(px, py);
    const int wanted[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
    for (int i = 0; i < 3; ++i)
      if (std::abs(bgr[static_cast<std::size_t>(i)] - wanted[i] * (255 - blackAlpha) / 255) > 1) return false;
    return true;
  }

  Canvas canvas{PixelSize{200, 80}};
  SkinBitmaps skin;
  Project project;
  Folder f, f1, x, f2, g, h;
  ObjectListView view;
  const ColorValue background = ResolveThemeColor(ObjectListView::kUnselectedRowColor);
  const ColorValue line = BlendColors(ResolveThemeColor(ThemeColorRef(3)), background, 128);
};

TEST_F(ObjectListPaintTest, TreeLinesFollowTheLineBitsAndStopAtTheExpander) {
  Paint();
  // Row 0, f: its line goes on below (g follows) but the expander box
  // (x 4..12, y 4..12) covers it.
  EXPECT_TRUE(Is(8, 8, background));
  EXPECT_TRUE(Is(8, 14, line));
  // Row 2, f2 (depth 2), the last child of f: its own line (x 24) stops at
  // the middle and turns to the icon; f's level line (x 8) runs through.
  for (int py : {32, 39, 40}) EXPECT_TRUE(Is(24, py, line)) << py;
  for (int py : {41, 47}) EXPECT_TRUE(Is(24, py, background)) << py;
  EXPECT_TRUE(Is(30, 40, line));
  EXPECT_TRUE(Is(36, 40, background));
  for (int py : {32, 47}) EXPECT_TRUE(Is(8, py, line)) << py;
  // Row 4, h, the last top-level row (the focus row, shaded line by line).
  EXPECT_TRUE(Is(8, 64, line));
  EXPECT_FALSE(Is(8, 78, line));
}

TEST_F(ObjectListPaintTest, SelectedRowsAndTheDropIndicator) {
  view.list.SetRowState(3, true, false);
  const ColorValue selected = ResolveThemeColor(ThemeColorRef(6));
  view.dropIntoRow = true;
  view.dropRow = 1;
  Paint();
  EXPECT_TRUE(Is(150, 56, selected));
  EXPECT_TRUE(Is(150, 40, background));
  EXPECT_TRUE(Is(150, 24, background, 128));
  // Between rows: a band darkest at the boundary, fading over half a row.
  view.dropIntoRow = false;
  view.dropRow = 2;
  Paint();
  EXPECT_TRUE(Is(150, 24, background));
  EXPECT_TRUE(Is(150, 32, background, 176));
  EXPECT_TRUE(Is(150, 31, background, 176));
  EXPECT_TRUE(Is(150, 39, background, 48));
  EXPECT_TRUE(Is(150, 40, background));
}

}  // namespace
