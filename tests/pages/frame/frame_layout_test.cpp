#include <gtest/gtest.h>

#include <string>

#include "pages/frame/frame_layout.h"
#include "pages/frame/menu_bar_layout.h"
#include "pages/frame/splitter_drag.h"

namespace {

// Every character 7 pixels wide.
std::int32_t FakeWidth(std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; }

// Button size, scale and page widths keep the defaults of FrameLayoutInput; the expected 21, 300
// and 450 below rest on them, so changing a default changes these tests.
FrameLayoutInput Input(std::int32_t width, std::int32_t height = 700) {
  FrameLayoutInput in;
  in.width = width;
  in.height = height;
  in.inspectorLabel = L"Inspector";
  in.browserLabel = L"Browser";
  in.helpLabel = L"Help";
  return in;
}

}  // namespace

// The menu bar is 21 high and a gap of 5 follows, which puts the tabs at 26 and the pages 22 below
// them, at 48. A tab with text is as wide as its text plus 21.
TEST(FrameLayout, MetricsOfTheDefaultButtonSize) {
  const FrameLayout plan = PlanFrameLayout(Input(1200), FakeWidth);
  EXPECT_EQ(plan.smallestPage, 200);
  EXPECT_EQ(plan.compactTab, 42);
  EXPECT_EQ(plan.menuBar, (Rect{0, 0, 1200, 21}));
  EXPECT_EQ(plan.tabTop, 26);
  EXPECT_EQ(plan.pageTop, plan.tabTop + 22);
  EXPECT_FALSE(plan.narrow);
  // Wide: the side tabs carry their texts.
  EXPECT_EQ(plan.inspectorTab, (Rect{5, 26, 9 * 7 + 21, 21}));
  EXPECT_EQ(plan.browserTab, (Rect{5 + 84 + 5, 26, 7 * 7 + 21, 21}));
  // No side page open: the start tab follows the side tabs after 4g.
  EXPECT_EQ(plan.startTab.x, 5 + 84 + 5 + 70 + 20);
  EXPECT_EQ(plan.startTab.width, 42);
}

TEST(FrameLayout, NarrowFramesShowCompactSideTabs) {
  struct Case {
    std::int32_t width;
    double scale;
    bool narrow;
  };
  // The limit grows with the scale and is itself still narrow: 800 at scale 1 and 1600 at scale 2
  // are compact, one pixel more is not.
  for (const Case c : {Case{800, 1.0, true}, Case{801, 1.0, false}, Case{1600, 2.0, true}, Case{1601, 2.0, false}}) {
    FrameLayoutInput in = Input(c.width);
    in.scale = c.scale;
    const FrameLayout plan = PlanFrameLayout(in, FakeWidth);
    EXPECT_EQ(plan.narrow, c.narrow) << c.width;
    if (c.narrow) {
      EXPECT_EQ(plan.inspectorTab.width, plan.compactTab) << c.width;
    }
  }
}

TEST(FrameLayout, SidePagesShareTheLeftAndHelpTakesTheRight) {
  FrameLayoutInput in = Input(1400);
  in.inspectorOpen = true;
  in.helpOpen = true;
  const FrameLayout plan = PlanFrameLayout(in, FakeWidth);
  EXPECT_EQ(plan.inspectorPage, (Rect{0, 48, 300, 652}));
  EXPECT_EQ(plan.leftSplitter, (Rect{300, 48, 5, 652}));
  // Each side page costs its width plus a splitter of 5: 305 on the left and 455 on the right
  // leave 640 for the centre. The height is 700 - 48 = 652.
  EXPECT_EQ(plan.centre, (Rect{305, 48, 1400 - 305 - 455, 652}));
  EXPECT_EQ(plan.rightSplitter.x, plan.centre.Right());
  EXPECT_EQ(plan.helpPage, (Rect{1400 - 450, 48, 450, 652}));
  // Right-aligned help tab.
  EXPECT_EQ(plan.helpTab.Right(), 1400 - 5);
  // The start tab follows the left page.
  EXPECT_EQ(plan.startTab.x, 305 + 5);
}

TEST(FrameLayout, TooNarrowShrinksHelpFirstThenTheLeftPage) {
  FrameLayoutInput in = Input(600);
  in.inspectorOpen = true;
  in.inspectorWidth = 400;
  in.helpOpen = true;
  in.helpWidth = 400;
  const FrameLayout plan = PlanFrameLayout(in, FakeWidth);
  // C = max(100, 600 - 405 - 405) = 100; R = max(600 - 100 - 405, 205) = 205;
  // L = max(600 - 100 - 205, 205) = 295.
  EXPECT_EQ(plan.centre, (Rect{295, 48, 100, 652}));
  // The 295 for the left side includes the splitter, so the page itself gets 290.
  EXPECT_EQ(plan.inspectorPage.width, 290);
  EXPECT_EQ(plan.helpPage, (Rect{295 + 100 + 205 - 200, 48, 200, 652}));

  in.width = 300;  // past the smallest sizes: pages run past the right edge
  // By the same formulas at 300 wide, the centre stays at 100 and both sides stop at 205, the
  // smallest page plus its splitter. That makes 510, which is 210 more than the frame has.
  const FrameLayout tight = PlanFrameLayout(in, FakeWidth);
  EXPECT_EQ(tight.centre, (Rect{205, 48, 100, 652}));
  EXPECT_EQ(tight.helpPage.Right(), 205 + 100 + 205);
}

TEST(FrameLayout, HiddenMenuBarAndProjectTabsClippedAtTheCentre) {
  FrameLayoutInput in = Input(420);
  in.menuBarHidden = true;
  in.helpSidebar = false;
  in.helpOpen = true;
  in.projectLabels = {L"Song", L"A much longer project name here"};
  const FrameLayout plan = PlanFrameLayout(in, FakeWidth);
  EXPECT_EQ(plan.menuBar, (Rect{0, -21, 420, 21}));
  EXPECT_EQ(plan.tabTop, 5);
  EXPECT_FALSE(plan.helpShown);
  EXPECT_EQ(plan.centre.width, 420);  // no help sidebar: the centre takes the right
  ASSERT_EQ(plan.projectTabs.size(), 2u);
  // The second label would need 31 * 7 + 21 = 238 pixels, more than is left after the first tab,
  // so its tab is cut at 420.
  EXPECT_EQ(plan.projectTabs[0], (Rect{plan.startTab.Right() + 5, 5, 4 * 7 + 21, 21}));
  EXPECT_EQ(plan.projectTabs[1].Right(), 420);
}

TEST(MenuBarLayout, ButtonsTouchAndWindowButtonsOnlyWhenMaximised) {
  struct Case {
    std::int32_t buttonSize;
    std::int32_t side;
  };
  for (const Case c : {Case{21, 27}, Case{30, 30}}) {
    MenuBarLayoutInput in;
    in.width = 1000;
    in.height = c.buttonSize;
    in.buttonSize = c.buttonSize;
    in.gap = c.buttonSize * 5 / 18;
    in.textPadding = 2;
    in.labelWidths = {40, 30, 50};
    in.maximized = true;
    const MenuBarLayout plan = PlanMenuBar(in);
    // With buttons of 21 the first face starts at the gap, 21 * 5 / 18 = 5, and is 40 + 21 + 2 =
    // 63 wide. The next face starts one pixel after it, while the bounds of the two overlap by one
    // pixel.
    EXPECT_EQ(plan.menus[0].face, (Rect{in.gap, 0, 40 + c.buttonSize + 2, c.buttonSize}));
    EXPECT_EQ(plan.menus[0].bound.Right(), plan.menus[1].bound.x + 1);
    EXPECT_EQ(plan.menus[1].face.x, plan.menus[0].face.Right() + 1);
    EXPECT_EQ(plan.menus[2].face.x, plan.menus[1].face.Right() + 1);
    ASSERT_TRUE(plan.windowButtons);
    EXPECT_EQ(plan.window[3].face, (Rect{1000 - c.side, 0, c.side, c.buttonSize}));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(plan.window[static_cast<std::size_t>(i)].face.Right() + 1,
                plan.window[static_cast<std::size_t>(i + 1)].face.x);
    in.maximized = false;
    EXPECT_FALSE(PlanMenuBar(in).windowButtons);
  }
}

// The width is the start width plus the mouse's way since Begin: 300 + (402 - 302) = 400. It stops
// at 0 and at 1000 - 100 - 5 = 895, which leaves room for the smallest centre and the splitter.
// Asking for a width does not alter the start width.
TEST(SplitterDrag, WidthsStayWithinTheFrameAndTheStartWidthIsKept) {
  SplitterDrag left;
  left.Begin(SplitterKind::kInspector, 302, {300, 48, 5, 600}, 300);
  EXPECT_EQ(left.WidthAt(402, 1000, 100, 5), 400);
  EXPECT_EQ(left.WidthAt(-50, 1000, 100, 5), 0);
  EXPECT_EQ(left.WidthAt(990, 1000, 100, 5), 895);
  EXPECT_EQ(left.StartWidth(), 300);

  SplitterDrag right;
  right.Begin(SplitterKind::kHelp, 546, {545, 48, 5, 600}, 450);
  EXPECT_EQ(right.WidthAt(546, 1000, 100, 5), 450);
  // The help page lies right of its splitter, so moving 100 to the left widens it from 450 to 550.
  EXPECT_EQ(right.WidthAt(446, 1000, 100, 5), 550);
}
