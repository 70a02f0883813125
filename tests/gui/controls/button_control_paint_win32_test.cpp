// Button labels painted on a DIB: a name and a shortcut split at the tab
// sit at the two ends of the face; a two-line label puts its second line
// below the first.
#include <gtest/gtest.h>

#include "core/system/font.h"
#include "gui/controls/button_control.h"
#include "tests/gui/painter/paint_canvas_win32.h"

namespace {

// Whether any pixel of the columns x0..x1-1 and rows y0..y1-1 is dark.
bool AnyDarkIn(Canvas& canvas, int x0, int x1, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (canvas.Grey(x, y) < 128) return true;
  return false;
}

}  // namespace

TEST(ButtonPaint, ANameAndShortcutSplitAtTheTabGoToTheTwoEnds) {
  Canvas canvas;
  ButtonControl button;
  button.SetRect({10, 10, 300, 24});
  button.SetFaceColor(MakeColor(255, 255, 255), 0, MakeColor(0, 0, 0));
  button.SetLabel(L"Open\tCtrl+O");
  canvas.painter.SetWidgetRect(button.RectRef());
  button.Paint(canvas.painter, {0, 0, button.RectRef().width, button.RectRef().height});
  // Face (10, 10) to (310, 34), inset by half its height (12) on both sides.
  EXPECT_TRUE(AnyDarkIn(canvas, 22, 80, 10, 34));
  EXPECT_TRUE(AnyDarkIn(canvas, 230, 298, 10, 34));
  EXPECT_FALSE(AnyDarkIn(canvas, 100, 200, 0, 60));
  EXPECT_FALSE(AnyDarkIn(canvas, 0, 21, 0, 60));
  EXPECT_FALSE(AnyDarkIn(canvas, 299, 340, 0, 60));
}

TEST(ButtonPaint, ASecondLineIsDrawnOneLineHeightBelowTheFirst) {
  Font font;
  ASSERT_TRUE(font.Create({14, 0, kFontSizeInPixels, {}}));
  ASSERT_GT(font.LineHeight(), 10);
  for (bool twoLines : {false, true}) {
    Canvas canvas;
    ButtonControl button;
    button.SetRect({10, 10, 200, 40});
    button.SetFaceColor(MakeColor(255, 255, 255), 0, MakeColor(0, 0, 0));
    button.font = &font;
    button.label = L"First";
    if (twoLines) button.label2 = L"Second";
    button.textAlign = kButtonAlignLeft;
    canvas.painter.SetWidgetRect(button.RectRef());
    button.Paint(canvas.painter, {0, 0, button.RectRef().width, button.RectRef().height});
    // One line sits in the middle of the face (10 to 50); two lines share it.
    EXPECT_EQ(AnyDarkIn(canvas, 10, 120, 10, 20), twoLines) << twoLines;
    EXPECT_EQ(AnyDarkIn(canvas, 10, 120, 40, 50), twoLines) << twoLines;
    EXPECT_FALSE(AnyDarkIn(canvas, 120, 300, 0, 80));
  }
}
