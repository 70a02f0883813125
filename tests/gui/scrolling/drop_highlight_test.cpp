// The drop highlight repaints only what changed.
#include <gtest/gtest.h>

#include "gui/scrolling/drop_highlight.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"

TEST(DropHighlight, MovesRepaintBothAreasAndRepeatsRepaintNothing) {
  ScrollingTree tree;
  Widget view;
  view.SetParent(&tree.root);
  view.SetRect({10, 20, 300, 200});
  DropHighlight highlight;
  const int owner = 0;
  struct Step {
    Rect rect;
    ColorValue color;
    std::vector<Rect> repainted;  // in window coordinates
  };
  const Step steps[] = {
      {{0, 0, 50, 16}, 0x00FF0000, {{10, 20, 50, 16}}},
      {{0, 0, 50, 16}, 0x00FF0000, {}},                                 // the same again
      {{0, 0, 50, 16}, 0x0000FF00, {{10, 20, 50, 16}}},                 // only the colour
      {{0, 32, 50, 16}, 0x0000FF00, {{10, 20, 50, 16}, {10, 52, 50, 16}}},  // moved: old and new
      {{}, 0x0000FF00, {{10, 52, 50, 16}}},                             // removed
  };
  for (const Step& s : steps) {
    tree.window.invalidated.clear();
    highlight.Set(view, &owner, s.rect, s.color);
    EXPECT_EQ(tree.window.invalidated, s.repainted) << s.rect.y << "/" << s.color;
    EXPECT_EQ(highlight.Area(), s.rect);
    EXPECT_EQ(highlight.Color(), s.color);
  }
  EXPECT_EQ(highlight.Owner(), &owner);
}
