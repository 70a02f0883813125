// The Space pane as a drag handle and as a plain gap.
#include <gtest/gtest.h>

#include "editor/profiles/space_region_type.h"
#include "gui/skin/skin_bitmaps.h"
#include "regions/basic/space_region.h"
#include "tests/regions/basic/region_view_fixture.h"

using namespace tarvik_test;

// Places Space panes between other panes in a shown view and asks them how they behave. The first
// test presses the same pane before and after it becomes a drag handle; the second checks which
// neighbours let a space carry on the side column or count as lying between rulers.
TEST_F(RegionViewTest, ADragHandleSpaceStartsTheSplitterDragAPlainOneOnlyTakesTheClick) {
  Build({RegionKind::kTimeRuler, RegionKind::kSpace, RegionKind::kTimeRuler}, 600, 200);
  auto& space = PaneAt<SpaceRegion>(1);
  auto& settings = static_cast<SpaceRegionType&>(*space.Descriptor());
  CursorTable& cursors = ProgramSkin().cursors;
  WidgetEvent press{kEventLeftButton, 0, 10, 0, 0, 0.0};

  EXPECT_TRUE(space.UpdateCursor({10, 0}));
  EXPECT_EQ(space.cursor, &cursors[kCursorArrow]);
  EXPECT_TRUE(space.OnLeftDown(press));
  EXPECT_FALSE(view.IsSplitterDragging());

  // The flag is written straight to the descriptor with no signal sent, so the pane has to look at
  // it anew on each call.
  settings.useAsDrag = true;
  EXPECT_TRUE(space.UpdateCursor({10, 0}));
  EXPECT_EQ(space.cursor, &cursors[kCursorSizeUpDown]);
  EXPECT_TRUE(space.OnLeftDown(press));
  EXPECT_TRUE(view.IsSplitterDragging());
}

TEST_F(RegionViewTest, ASpaceContinuesTheSideColumnOnlyBesideTimelinePanes) {
  Build({RegionKind::kToolbar, RegionKind::kSpace, RegionKind::kSpace, RegionKind::kTimeRuler, RegionKind::kSpace,
         RegionKind::kFormat, RegionKind::kSpace, RegionKind::kMixer},
        600, 400);
  EXPECT_TRUE(PaneAt<SpaceRegion>(1).ContinuesSideColumn());  // past a plain space to the ruler
  EXPECT_TRUE(PaneAt<SpaceRegion>(2).ContinuesSideColumn());
  EXPECT_TRUE(PaneAt<SpaceRegion>(4).ContinuesSideColumn());
  EXPECT_FALSE(PaneAt<SpaceRegion>(6).ContinuesSideColumn());  // a Mixer below
  // Pane 2 has a ruler below but only another space above. Pane 4 sits directly between the Time
  // Ruler and the Format pane, so it alone qualifies.
  EXPECT_FALSE(PaneAt<SpaceRegion>(2).BetweenRulers());
  EXPECT_TRUE(PaneAt<SpaceRegion>(4).BetweenRulers());
  EXPECT_FALSE(PaneAt<SpaceRegion>(6).BetweenRulers());
}
