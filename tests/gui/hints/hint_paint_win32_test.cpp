// A hint bubble painted into a DIB: its background at alpha 240, its drop
// shadow and its text.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"

#include "gui/hints/hint_bubble.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"

// The canvas starts white, so every value below 255 comes from the bubble.
TEST(HintPaint, TranslucentBackgroundShadowAndText) {
  ScrollingTree tree;
  tree.root.SetRect({0, 0, 300, 200});
  HintBubble bubble;
  bubble.SetLayout(0, 5, MakeColor(255, 255, 255), MakeColor(0, 0, 0));
  bubble.AddLine(L"Loop the selection", nullptr);
  ASSERT_TRUE(bubble.Place({100, 20, 40, 20}, kHintBelow, tree.root));
  Canvas canvas({300, 200});
  const Rect& r = bubble.RectRef();
  canvas.painter.SetWidgetRect(r);
  bubble.Paint(canvas.painter, {0, 0, r.width, r.height});
  const Rect b = bubble.BubbleRect();
  // BubbleRect counts from the widget's corner while Grey reads canvas pixels, so the widget's own
  // position is added.
  const int left = r.x + b.x;
  const int top = r.y + b.y;
  EXPECT_EQ(canvas.Grey(left + 1, top + 1), 255 - 240) << "black at alpha 240 over white";
  // Column b.width is the first one past the bubble's right edge.
  EXPECT_LT(canvas.Grey(left + b.width, top + b.height / 2), 255) << "the shadow beside it";
  EXPECT_EQ(canvas.Grey(left + b.width + 8, top + b.height / 2), 255) << "and nothing further out";
  int lit = 0;
  // Five pixels of inset leave out the edges. The background alone is about 15 grey, so a value
  // over 128 has to come from a glyph.
  for (int x = left + 5; x < left + b.width - 5; ++x)
    for (int y = top + 5; y < top + b.height - 5; ++y) lit += canvas.Grey(x, y) > 128 ? 1 : 0;
  EXPECT_GT(lit, 20) << "white text on the dark bubble";
}
