// Hint bubbles headless (text measured in cells of 7 x 16): lines and their gaps, the
// placement with its side flips and clamps, the shown count, and the tool
// button's hover hint and attention pulse.
#include <gtest/gtest.h>

#include "gui/hints/hint_bubble.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/hints/tool_button_hint.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"

namespace {

// Text measured in cells of 7 x 16 in both trees.
struct CellMetricsScope {
  CellMetricsScope() { SetCellTextMetrics(true); }
  ~CellMetricsScope() { SetCellTextMetrics(false); }
};

class HintBubbleTest : public ::testing::Test {
 protected:
  HintBubbleTest() {
    tree.root.SetRect({0, 0, 400, 300});
    bubble.SetLayout(0, 5, ThemeColorRef(3), 0x00FFFFFF);
    bubble.AddLine(L"abcdefghij", nullptr);  // 80 x 26 with the margins
  }
  // The bubble in the parent's coordinates.
  Rect PlacedBubble() const {
    Rect r = bubble.BubbleRect();
    r.x += bubble.RectRef().x;
    r.y += bubble.RectRef().y;
    return r;
  }
  Point PlacedArrow() const {
    return {bubble.ArrowPosition().x + bubble.RectRef().x, bubble.ArrowPosition().y + bubble.RectRef().y};
  }

  CellMetricsScope cells;
  ScrollingTree tree;
  HintBubble bubble;
};

}  // namespace

TEST_F(HintBubbleTest, LinesStackInsideTheMarginsWithHalfLineGapsForEmptyLines) {
  struct Case {
    const wchar_t* text;
    std::vector<std::int32_t> offsets;
    std::int32_t width, height;
  };
  const Case cases[] = {
      {L"ab\n\ncd", {5, 5 + 16 + 8}, 24, 10 + 16 + 8 + 16},
      {L"ab\r\ncd", {5, 21}, 24, 42},        // CR LF is one break
      {L"ab\r\rcd", {5, 29}, 24, 50},        // two CRs are two
      {L"ab\n", {5}, 24, 26},                // a trailing break adds nothing visible
      {L"abc\nd", {5, 21}, 31, 42},
      {L"", {}, 0, 10},
  };
  for (const Case& c : cases) {
    bubble.SetLayout(0, 5, ThemeColorRef(3), 0xFFFFFFFF);
    bubble.SetText(c.text, nullptr);
    EXPECT_EQ(bubble.LineOffsets(), c.offsets) << static_cast<const void*>(c.text);
    EXPECT_EQ(bubble.BubbleSize(), (PixelSize{c.width, c.height}));
  }
  // The gap left by a text's end goes before lines added later.
  bubble.SetLayout(0, 5, ThemeColorRef(3), 0xFFFFFFFF);
  bubble.SetText(L"ab", nullptr);
  bubble.AddLine(L"cd", nullptr);
  EXPECT_EQ(bubble.LineOffsets(), (std::vector<std::int32_t>{5, 29}));
  // Lines are wrapped to the layout's width.
  bubble.SetLayout(35, 5, ThemeColorRef(3), 0xFFFFFFFF);
  bubble.AddLine(L"abcdefghij", nullptr);
  EXPECT_EQ(bubble.BubbleSize(), (PixelSize{35 + 10, 10 + 32}));
}

TEST_F(HintBubbleTest, LinesAddedAfterClearStartInsideTheBubble) {
  bubble.Clear();
  bubble.AddLine(L"ab", nullptr);
  EXPECT_EQ(bubble.LineOffsets(), (std::vector<std::int32_t>{5})) << "not above the bubble's top";
  EXPECT_EQ(bubble.BubbleSize(), (PixelSize{24, 26}));
  HintBubble fresh;
  fresh.AddLine(L"ab", nullptr);
  EXPECT_EQ(fresh.LineOffsets(), (std::vector<std::int32_t>{5}));
}

TEST_F(HintBubbleTest, PlacementFlipsWithoutRoomAndStaysInsideTheParent) {
  struct Case {
    Rect anchor;
    std::int32_t side, placedSide;
    Point arrow;
    Rect placed;
  };
  const Case cases[] = {
      {{100, 0, 40, 20}, kHintAbove, kHintBelow, {112, 20}, {80, 36, 80, 26}},     // top edge: below
      {{100, 280, 40, 20}, kHintAbove, kHintAbove, {112, 264}, {80, 238, 80, 26}}, // bottom edge: stays
      {{100, 280, 40, 20}, kHintBelow, kHintAbove, {112, 264}, {80, 238, 80, 26}}, // flips up
      {{100, 100, 40, 20}, kHintBelow, kHintBelow, {112, 120}, {80, 136, 80, 26}},
      // Near the right edge the arrow stays on the anchor, the bubble keeps
      // its right edge the margin inside.
      {{360, 150, 20, 20}, kHintAbove, kHintAbove, {362, 134}, {315, 108, 80, 26}},
      {{0, 150, 20, 20}, kHintAbove, kHintAbove, {2, 134}, {2, 108, 80, 26}},      // left: the arrow's x
      {{10, 100, 20, 20}, kHintLeft, kHintRight, {30, 102}, {46, 97, 80, 26}},
      {{370, 100, 20, 20}, kHintRight, kHintLeft, {354, 102}, {274, 97, 80, 26}},
      {{200, 0, 20, 10}, kHintRight, kHintRight, {220, -3}, {236, -3, 80, 26}},    // top: the arrow's y
      {{200, 290, 20, 10}, kHintLeft, kHintLeft, {184, 287}, {104, 277, 80, 26}},  // bottom: arrow + 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y) + " side " + std::to_string(c.side));
    ASSERT_TRUE(bubble.Place(c.anchor, c.side, tree.root));
    EXPECT_EQ(bubble.Side(), c.placedSide);
    EXPECT_EQ(PlacedArrow(), c.arrow);
    EXPECT_EQ(PlacedBubble(), c.placed);
    EXPECT_EQ(bubble.Parent(), &tree.root);
    EXPECT_EQ(tree.root.Children().Last(), &bubble) << "on top";
    // The widget covers the bubble's shadow and the arrow.
    const Rect& r = bubble.RectRef();
    EXPECT_LE(r.x, std::min(c.arrow.x, c.placed.x - 3));
    EXPECT_GE(r.Bottom(), std::max(c.placed.Bottom() + 4, c.arrow.y + 16));
  }
}

TEST_F(HintBubbleTest, AnEmptyBubbleIsNotPlacedAndShownBubblesAreCounted) {
  const int before = HintBubble::ShownCount();
  ASSERT_TRUE(bubble.Place({100, 100, 20, 20}, kHintBelow, tree.root));
  EXPECT_EQ(HintBubble::ShownCount(), before + 1);
  bubble.Detach();
  EXPECT_EQ(HintBubble::ShownCount(), before);
  HintBubble empty;
  EXPECT_FALSE(empty.Place({100, 100, 20, 20}, kHintBelow, tree.root));
  EXPECT_EQ(empty.Parent(), nullptr);
  EXPECT_EQ(HintBubble::ShownCount(), before);
}

TEST(ToolButtonPulse, ATriangleBetween255And32EveryThreeSeconds) {
  struct Case {
    std::uint32_t ms;
    std::uint8_t alpha;
  };
  const Case cases[] = {{0, 255}, {750, 143}, {1499, 32}, {1500, 32}, {2250, 144}, {2999, 255}, {3000, 255}, {3750, 143}};
  for (const Case& c : cases) EXPECT_EQ(ToolButtonHint::PulseAlpha(c.ms), c.alpha) << c.ms;
}

TEST(ToolButtonPulse, HoveringStopsThePulseForGoodAndShowsTheHint) {
  CellMetricsScope cells;
  ScrollingTree tree;
  SteppedApplication application;
  Widget button;
  button.SetParent(&tree.root);
  button.SetRect({100, 100, 30, 20});
  std::uint8_t iconAlpha = 255;
  ToolButtonHint tool(button, iconAlpha);
  tool.hint.SetLayout(0, 5, ThemeColorRef(3), 0xFFFFFFFF);
  tool.hint.AddLine(L"Loop", nullptr);
  tool.SetPulsing(true);
  application.now += 750;
  application.OnWakeMessage();
  EXPECT_EQ(iconAlpha, 143);
  Widget::SetHovered(&button);
  tool.OnHoverChanged(true);
  EXPECT_FALSE(tool.IsPulsing());
  EXPECT_EQ(iconAlpha, 255);
  EXPECT_EQ(tool.hint.Parent(), &tree.root);
  EXPECT_EQ(tool.hint.Side(), kHintAbove);
  application.now += 750;
  application.OnWakeMessage();
  EXPECT_EQ(iconAlpha, 255) << "no tick reaches it any more";
  tool.OnHoverChanged(false);
  EXPECT_EQ(tool.hint.Parent(), nullptr);
  Widget::SetHovered(nullptr);
  // Hidden buttons do not pulse; shown again, they do.
  tool.SetPulsing(true);
  button.SetVisible(false);
  tool.OnShown(false);
  application.now += 750;
  application.OnWakeMessage();
  EXPECT_EQ(iconAlpha, 255);
  button.SetVisible(true);
  tool.OnShown(true);
  application.OnWakeMessage();
  EXPECT_EQ(iconAlpha, 143) << "the pulse kept its clock";
}
