#include "editor/view/region_stack_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Limits {
  int min, max;
};

// Panes of the given limits, each asking for `asked`, the flagged ones
// (Navigator, Velocity) yielding last.
struct Stack {
  std::vector<Limits> limits;
  std::vector<StackPane> panes;
  StackClamp Clamp() const {
    return [this](std::size_t i, int h) { return h > limits[i].max ? limits[i].max : std::max(h, limits[i].min); };
  }
  std::vector<int> Heights() const {
    std::vector<int> heights;
    for (const StackPane& pane : panes) heights.push_back(pane.height);
    return heights;
  }
};

Stack MakeStack(std::initializer_list<std::tuple<int, int, int, bool>> panes) {
  Stack stack;
  for (const auto& [min, max, asked, last] : panes) {
    stack.limits.push_back({min, max});
    stack.panes.push_back({asked, last});
  }
  return stack;
}

TEST(RegionStackLayoutTest, TooLittleRoomShrinksOthersFirstThenHidesFromTheBottom) {
  struct Case {
    int viewHeight;
    std::vector<int> heights;
    std::size_t shown;
  } cases[] = {
      {400, {20, 200, 80, 100}, 4},  // room to spare: the first growable pane takes it
      {300, {20, 100, 80, 100}, 4},  // fits as asked
      {250, {20, 50, 80, 100}, 4},   // the Tracks pane gives, the Navigator keeps
      {200, {20, 50, 60, 70}, 4},    // then the Curve pane; the Navigator gives last
      {170, {20, 50, 30, 70}, 4},    // everything at its min
      {140, {20, 50, 30, 70}, 4},    // the excess does not cover the bottom pane: it stays
      {100, {20, 50, 30, 70}, 3},    // now it goes
      {60, {20, 50, 30, 70}, 2},     // and the one above it
  };
  for (const Case& c : cases) {
    // Toolbar (fixed 20), Tracks (50..), Navigator (30..), Curve (70..).
    Stack stack = MakeStack({{20, 20, 20, false}, {50, 9999, 100, false}, {30, 9999, 80, true}, {70, 9999, 100, false}});
    stack.limits[3].max = 100;
    const std::size_t shown = FitRegionStack(stack.panes, stack.Clamp(), c.viewHeight);
    EXPECT_EQ(shown, c.shown) << c.viewHeight;
    EXPECT_EQ(stack.Heights(), c.heights) << c.viewHeight;
  }
}

TEST(RegionStackLayoutTest, SpareRoomGoesToTheLastYieldingPanesLast) {
  Stack stack = MakeStack({{30, 9999, 30, true}, {20, 60, 20, false}, {10, 40, 10, false}});
  EXPECT_EQ(FitRegionStack(stack.panes, stack.Clamp(), 200), 3u);
  EXPECT_EQ(stack.Heights(), (std::vector<int>{100, 60, 40}));
}

TEST(RegionStackLayoutTest, BoundariesStayWithinTheLimitsOfBothSides) {
  // Space (fixed 20), Tracks (50..), Curve (40..), Scrollbar (fixed 16): 300 high.
  auto make = [] {
    return MakeStack({{20, 20, 20, false}, {50, 9999, 164, false}, {40, 9999, 100, false}, {16, 16, 16, false}});
  };
  struct Case {
    std::size_t index;
    int y;
    int boundary;
    std::vector<int> heights;
  } cases[] = {
      {2, 100, 100, {20, 80, 184, 16}},  // the Tracks pane gives what the Curve pane takes
      {2, 10, 70, {20, 50, 214, 16}},    // not above the Tracks pane's min
      {2, 290, 244, {20, 224, 40, 16}},  // not below the Curve pane's min and the Scrollbar
      {1, 40, 20, {20, 164, 100, 16}},   // the fixed Space pane cannot grow
      {3, 200, 284, {20, 164, 100, 16}}, // the fixed Scrollbar keeps the bottom
  };
  for (const Case& c : cases) {
    Stack stack = make();
    EXPECT_EQ(MoveStackBoundary(stack.panes, 4, stack.Clamp(), c.index, c.y, 300), c.boundary) << c.y;
    EXPECT_EQ(stack.Heights(), c.heights) << c.y;
  }
}

TEST(RegionStackLayoutTest, TheBelowSideCountsOnlyShownPanes) {
  Stack stack = MakeStack({{10, 9999, 100, false}, {10, 9999, 100, false}, {500, 500, 500, false}});
  EXPECT_EQ(MoveStackBoundary(stack.panes, 2, stack.Clamp(), 1, 150, 200), 150);
  EXPECT_EQ(stack.Heights(), (std::vector<int>{150, 50, 500}));
}

}  // namespace
