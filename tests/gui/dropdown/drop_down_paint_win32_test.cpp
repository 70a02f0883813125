// The tab's face as painted: shaded rows, dark top corners, its frame
// shadow and the inner shadow along the side that touches the body.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"

#include <cstdlib>

#include "gui/dropdown/drop_down_selector.h"
#include "gui/images/image_registry.h"

namespace {

constexpr ColorValue kWhiteFace = MakeColor(255, 255, 255);

class DropDownPaintTest : public ::testing::Test {
 protected:
  DropDownPaintTest() {
    SetCurrentImageRegistry(&registry);
    selector.SetRects({10, 10, 60, 60}, {10, 30, 60, 40});  // a face of 60 x 20 above the body
    button.color = button.selectedColor = kWhiteFace;
  }
  ~DropDownPaintTest() override { SetCurrentImageRegistry(nullptr); }

  // The tab painted on a white canvas, in its own coordinates.
  void PaintOn(Canvas& canvas) {
    canvas.painter.SetWidgetRect(button.RectRef());
    button.Paint(canvas.painter, {0, 0, button.RectRef().width, button.RectRef().height});
  }

  ImageRegistry registry;
  DropDownSelector selector;
  DropDownButton& button = selector.Button();
};

}  // namespace

TEST_F(DropDownPaintTest, ShadedFaceWithItsShadows) {
  Canvas canvas({100, 60});
  PaintOn(canvas);
  ASSERT_EQ(button.GetRect(), (Rect{10, 10, 60, 20}));
  EXPECT_EQ(canvas.Grey(40, 10), 255 - 24) << "the top row";
  EXPECT_EQ(canvas.Grey(40, 20), 255 - 12) << "row 10 of 20";
  EXPECT_EQ(canvas.Grey(10, 10), 255 - 88) << "top corner";
  EXPECT_EQ(canvas.Grey(69, 10), 255 - 88);
  EXPECT_EQ(canvas.Grey(40, 29), 255 - 64) << "the inner shadow on the body's side";
  EXPECT_LE(std::abs(canvas.Grey(40, 9) - (255 - 60)), 1) << "the frame shadow above";
  EXPECT_EQ(canvas.Grey(40, 31), 255) << "nothing below the face";
}

TEST_F(DropDownPaintTest, PressedAndSelectedFaces) {
  WidgetEvent down{kEventLeftButton, 0, 20, 10};
  button.OnLeftDown(down);
  Canvas pressed({100, 60});
  PaintOn(pressed);
  EXPECT_EQ(pressed.Grey(40, 10), 255) << "flat while pressed";
  EXPECT_LE(std::abs(pressed.Grey(40, 9) - (255 - 48)), 1) << "the tighter pressed shadow";
  EXPECT_EQ(pressed.Grey(40, 8), 255);
  button.OnCaptureLost();
  selector.SetVisible(true);
  Canvas selected({100, 60});
  PaintOn(selected);
  EXPECT_EQ(selected.Grey(40, 29), 255) << "no inner shadow while the body is shown";
}
