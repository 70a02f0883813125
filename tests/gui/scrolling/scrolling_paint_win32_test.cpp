// Scroll bars, lists and indicators painted into a DIB: the thumb where the
// geometry puts it, the list's row backgrounds with the focus row's
// gradient, and the indicator blended at its opacity.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"

#include <cstdlib>

#include "gui/scrolling/list_control.h"
#include "gui/scrolling/scroll_bar_base.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"

namespace {

// Paints widgets into small canvases and compares single pixels with the colours worked out for
// those places. The helpers split a ColorValue into the channel order that Canvas::At returns,
// recognise untouched white, and paint a widget over its whole area. The positions to look at come
// from the widgets' own geometry, such as ThumbRect and VerticalIndicator, or from the row height,
// so a test compares drawing with geometry.
std::array<int, 3> ScrollPaintBgr(ColorValue c) {
  return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
}

bool IsScrollPaintWhite(const std::array<int, 3>& p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// The area starts at 0, 0 whatever the widget's place in its parent, so canvas pixels are in the
// widget's own coordinates.
void PaintScrollWidgetOn(Canvas& canvas, Widget& widget) {
  const Rect& r = widget.RectRef();
  widget.PaintTree(canvas.painter, {0, 0, r.width, r.height});
}

}  // namespace

TEST(ScrollingPaint, TheThumbIsDrawnWhereTheGeometryPutsIt) {
  ScrollingTree tree;
  ScrollBarBase bar;
  bar.color = MakeColor(200, 120, 60);
  bar.SetParent(&tree.root);
  bar.SetRect({3, 3, 238, 12});
  bar.SetRange(0, 1000, 100, 0);
  Canvas start({250, 25});
  PaintScrollWidgetOn(start, bar);
  ASSERT_NE(bar.Skin(), nullptr);
  const Rect thumbAtStart = bar.Skin()->ThumbRect(bar.Face(), 1000, 100, 0);
  const int thumbMiddle = thumbAtStart.x + thumbAtStart.width / 2;
  const std::array<int, 3> thumbPixel = start.At(thumbMiddle, 9);
  const std::array<int, 3> trackPixel = start.At(180, 9);
  EXPECT_FALSE(IsScrollPaintWhite(thumbPixel));
  EXPECT_FALSE(IsScrollPaintWhite(trackPixel));
  EXPECT_NE(thumbPixel, trackPixel) << "the track is darker than the thumb";
  EXPECT_TRUE(IsScrollPaintWhite(start.At(120, 23))) << "below the shadow";

  // 900 is the last position, the range of 1000 less the page of 100, so the thumb sits at the far
  // end.
  bar.SetPosition(900);
  const Rect thumbAtEnd = bar.Skin()->ThumbRect(bar.Face(), 1000, 100, 900);
  ASSERT_GT(thumbAtEnd.x, 160);
  // A fresh canvas, so that the first thumb cannot show through. The two samples then change
  // roles: track colour where the thumb was, thumb colour at its new middle.
  Canvas end({250, 25});
  PaintScrollWidgetOn(end, bar);
  EXPECT_EQ(end.At(thumbAtEnd.x + thumbAtEnd.width / 2, 9), thumbPixel);
  EXPECT_EQ(end.At(thumbMiddle, 9), trackPixel);
}

TEST(ScrollingPaint, ListRowsTheFocusGradientTheFillBelowAndTheIndicator) {
  ScrollingTree tree;
  SteppedApplication application;
  SteppedScrollInput input;
  ThemePalette& palette = CurrentThemePalette();
  // Selected rows without the keyboard focus take the second selection colour.
  const ColorValue savedSelection = palette.Get(ThemePalette::kSecondSelection);
  const ColorValue savedText = palette.Get(ThemePalette::kText);
  const ColorValue selection = MakeColor(40, 90, 200);
  palette.Set(ThemePalette::kSecondSelection, selection);
  palette.Set(ThemePalette::kText, 0);
  {
    ListControl list;
    list.backgroundColor = MakeColor(230, 230, 230);
    list.SetParent(&tree.root);
    list.Rows().resize(6);
    list.SetRect({0, 0, 120, 160});
    list.ScrollToRow(2);  // single selection: the focus row is selected
    Canvas canvas({120, 160});
    PaintScrollWidgetOn(canvas, list);
    EXPECT_EQ(canvas.At(60, 8), ScrollPaintBgr(MakeColor(230, 230, 230))) << "an unselected row";
    EXPECT_EQ(canvas.At(60, 32), ScrollPaintBgr(DarkenColor(selection, 80))) << "the focus row's first line";
    EXPECT_EQ(canvas.At(60, 47), ScrollPaintBgr(DarkenColor(selection, 80))) << "and its last";
    for (int line : {1, 8, 14})
      EXPECT_EQ(canvas.At(60, 32 + line), ScrollPaintBgr(AdjustColorLightness(selection, line * 40 / 15 - 20))) << line;
    EXPECT_EQ(canvas.At(60, 150), ScrollPaintBgr(MakeColor(230, 230, 230))) << "below the last row";

    // Indicators over the rows, black at alpha 128.
    list.indicatorColor = 0;
    // Rows are 16 high, so six fit into 160 and forty need 640, which brings up the vertical bar.
    // The rows are resized directly in their container, so the scroll range is updated by hand.
    list.Rows().resize(40);
    list.UpdateScrollRange();
    Rect bar;
    ASSERT_TRUE(list.VerticalIndicator(bar));
    list.Show();
    // 500 ms is the end of the rise, so a single tick reaches the full 128.
    application.now += 500;
    list.OnFadeTick();
    ASSERT_EQ(list.Alpha(), 128);
    Canvas over({120, 160});
    PaintScrollWidgetOn(over, list);
    // Black at 128 of 255 leaves 127 / 255 of the background: 230 becomes 114. The tolerance of 2
    // allows for rounding in the blend.
    EXPECT_LE(std::abs(over.At(bar.x + 2, bar.y + 2)[1] - 230 * 127 / 255), 2);
  }
  // The list went with the block above, so it does not see the colours change back.
  palette.Set(ThemePalette::kSecondSelection, savedSelection);
  palette.Set(ThemePalette::kText, savedText);
}
