/*
 * Checks the toolbar from its layout arithmetic up to a region shown in an editor view. The plain
 * layout tests pass slots that carry just an id and a join group to PlanToolbarSpacing or
 * PlanToolbarFaces and read back the gaps and face kinds written into them. The fixture tests call
 * Show and compare slot rectangles, element widgets and heights. A change of the toolbar's ids or
 * height shows in the region once SignalQueue::DeliverPending has run, so the tests deliver before
 * they look again. The last two tests cover the static lookups from element id to widget, tool and
 * command.
 */
#include "regions/toolbar/toolbar_region.h"

#include <gtest/gtest.h>

#include <vector>

#include "regions/toolbar/toolbar_layout.h"
#include "tests/regions/toolbar/toolbar_fixture.h"

namespace {

using tarvik_test::ToolbarTest;
using namespace tarvik_test::toolbar_id;


// At the default button size 21: s = 5, a 31-pixel toolbar, faces 21 high.
constexpr int kUnit = 5;  // s
constexpr int kFace = 21;  // h

// Builds slots as the layout functions take them: id and join group filled in, all other fields
// left at their defaults.
std::vector<ToolbarSlot> Slots(std::initializer_list<std::int32_t> ids) {
  std::vector<ToolbarSlot> slots;
  for (const std::int32_t id : ids) {
    ToolbarSlot& slot = slots.emplace_back();
    slot.id = id;
    slot.joinGroup = JoinGroupOf(id);
  }
  return slots;
}

TEST(ToolbarLayout, GapsAfterEachSlot) {
  struct Case {
    std::initializer_list<std::int32_t> ids;
    // One expected gap per id, in the same order. The spacing of a slot is the room after it, so
    // the single pixel between Undo and Redo is stored with Undo and both Stretches hold 0.
    std::vector<std::int32_t> spacing;
  };
  const Case cases[] = {
      // Joined buttons 1 apart, Stretch and Slice take no room, the last slot s.
      {{kUndo, kStretch, kStretch, kRedo}, {1, 0, 0, kUnit}},
      {{kSeparator, kUndo, kSeparator}, {kUnit, kUnit, kUnit}},
      // Readouts 2 apart, a readout before a button 1.
      {{kLoopTime, kPunchTime, kMouse, kPlay}, {2, 2, 1, kUnit}},
      // A Space after a joined button tops the gap up to s; after an
      // ungrouped element it adds s; two Spaces give 3s in all.
      {{kPlay, kSpace, kRecord}, {1, kUnit - 1, kUnit}},
      {{kSeparator, kSpace, kRecord}, {kUnit, kUnit, kUnit}},
      {{kSeparator, kSpace, kSpace, kRecord}, {kUnit, kUnit, kUnit, kUnit}},
      {{kSlice, kSolo, kMute, kSlice}, {0, 1, kUnit, 0}},
  };
  for (const Case& c : cases) {
    std::vector<ToolbarSlot> slots = Slots(c.ids);
    PlanToolbarSpacing(slots, kUnit);
    std::vector<std::int32_t> spacing;
    for (const ToolbarSlot& slot : slots) spacing.push_back(slot.spacing);
    EXPECT_EQ(spacing, c.spacing) << "first id " << *c.ids.begin();
  }
}

// Undo and Redo join across the Stretch, so each is flat on the side facing the other. Solo and
// Mute stand between two Slices and are flat on both sides, even where no button adjoins. Play,
// alone after a separator, stays round.
TEST(ToolbarLayout, FaceKindsOfJoinedAndSlicedButtons) {
  std::vector<ToolbarSlot> slots = Slots({kUndo, kStretch, kRedo, kSeparator, kSlice, kSolo, kMute, kSlice, kSeparator,
                                          kPlay});
  PlanToolbarFaces(slots);
  EXPECT_EQ(slots[0].faceKind, kFaceFlatRight);
  EXPECT_EQ(slots[2].faceKind, kFaceFlatLeft);
  EXPECT_EQ(slots[5].faceKind, kFaceFlat);
  EXPECT_EQ(slots[6].faceKind, kFaceFlat);
  EXPECT_EQ(slots[9].faceKind, kFaceRound);
  EXPECT_TRUE(slots[0].joinedRight);
  EXPECT_FALSE(slots[0].joinedLeft);
}

TEST_F(ToolbarTest, JoinedButtonsAreWidenedAndTouch) {
  Show({kMenuBar, kSeparator, kUndo, kStretch, kStretch, kRedo});
  EXPECT_EQ(Region().RectRef().height, 31);
  const ToolbarSlot& separator = SlotOf(kSeparator);
  const ToolbarSlot& undo = SlotOf(kUndo);
  const ToolbarSlot& redo = SlotOf(kRedo);
  // The menu bar's File, Track, Edit and View (17 letters of 6 pixels),
  // each padded by s + h, one pixel apart.
  const ToolbarSlot& menuBar = SlotOf(kMenuBar);
  // In numbers: the menu bar starts at 5 and is 102 + 104 + 3 = 209 wide, the separator starts at
  // 219 and Undo at 229.
  EXPECT_EQ(menuBar.rect.x, kUnit);
  EXPECT_EQ(menuBar.rect.width, 6 * 17 + 4 * (kUnit + kFace) + 3);
  EXPECT_EQ(separator.rect.x, menuBar.rect.x + menuBar.rect.width + kUnit);
  EXPECT_EQ(separator.rect.width, kUnit);
  EXPECT_EQ(undo.rect.x, separator.rect.x + kUnit + kUnit);
  const int padding = ToolbarButtonPadding(kFace, ToolbarRoundness());
  // A Stretch widens the button before it by h / 7 = 3 pixels, so two of them add 6 to Undo and
  // nothing to Redo. The padding counts once, for the one rounded end each of the two keeps.
  EXPECT_EQ(undo.rect.width, kFace + padding + 2 * (kFace / 7));
  EXPECT_EQ(redo.rect.x, undo.rect.x + undo.rect.width + 1);
  EXPECT_EQ(redo.rect.width, kFace + padding);
  EXPECT_EQ(undo.rect.y, kUnit);
  EXPECT_EQ(undo.rect.height, kFace);
  auto& undoButton = ElementOf<ButtonControl>(kUndo);
  EXPECT_EQ(undoButton.faceKind, kFaceFlatRight);
  EXPECT_EQ(ElementOf<ButtonControl>(kRedo).faceKind, kFaceFlatLeft);
  EXPECT_EQ(undoButton.GetRect().x, undo.rect.x);
  EXPECT_EQ(undoButton.contentInsets[0], padding);
  EXPECT_EQ(undoButton.Parent(), &Region());
}

TEST_F(ToolbarTest, AlignItemsShareTheFreeWidth) {
  struct Case {
    std::vector<std::int32_t> ids;
    int firstX;
  };
  // One button of h: the row is s + h + s wide.
  const int free = 400 - (kUnit + kFace + kUnit);
  // The row is 31 wide, which leaves 369. Center puts 184 of that before Play (x = 189), Right all
  // of it (x = 374). A second Center halves what the first one left, 185 / 2 = 92, so x = 281.
  const Case cases[] = {
      {{kPlay}, kUnit},
      {{kCenter, kPlay}, kUnit + free / 2},
      {{kRight, kPlay}, kUnit + free},
      {{kCenter, kCenter, kPlay}, kUnit + free / 2 + (free - free / 2) / 2},
  };
  for (const Case& c : cases) {
    // Each case shows a toolbar of its own, so a region left by the case before is deleted first.
    if (profile.Regions().Count() != 0) profile.DeleteRegion(profile.Regions().First());
    Show(c.ids, 400);
    EXPECT_EQ(SlotOf(kPlay).rect.x, c.firstX) << c.ids.size();
  }
}

TEST_F(ToolbarTest, ARowWiderThanThePaneRunsPastItsEdge) {
  // The pane is narrower than the row, so there is no free width for Right to hand out. It then
  // counts as zero instead of pulling Play left of the margin.
  Show({kRight, kPlay, kStop, kRecord}, 40);
  EXPECT_EQ(SlotOf(kPlay).rect.x, kUnit);
  EXPECT_GT(SlotOf(kRecord).rect.x + kFace, 40);
}

TEST_F(ToolbarTest, ARebuildKeepsTheElementsBeforeTheFirstChange) {
  Show({kUndo, kRedo, kSelect, kPencil});
  // A mark the toolbar never sets tells the widgets made before the change.
  for (const std::int32_t id : {kUndo, kRedo, kPencil}) ElementOf(id).focusable = true;
  // Equal addresses show that Undo and Redo survive. Pencil is judged by its mark instead, because
  // a new widget could land at the address of a deleted one.
  Widget* undo = &ElementOf(kUndo);
  Widget* redo = &ElementOf(kRedo);
  // The first difference is at index 2, Play in place of Select. Pencil keeps its index but lies
  // behind the change, so it is built again too.
  toolbar->elementIds = {kUndo, kRedo, kPlay, kPencil};
  toolbar->Changed.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(&ElementOf(kUndo), undo);
  EXPECT_EQ(&ElementOf(kRedo), redo);
  EXPECT_TRUE(ElementOf(kRedo).focusable);
  EXPECT_FALSE(ElementOf(kPencil).focusable) << "made anew";
  EXPECT_EQ(Region().Slots().size(), 4u);
  // Ids without an element are skipped.
  toolbar->elementIds = {kUndo, 65747, 99999, kRedo};
  toolbar->Changed.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(Region().Slots().size(), 2u);
  EXPECT_EQ(&ElementOf(kUndo), undo);
}

TEST_F(ToolbarTest, HeightsKeepToTheLeastToolbarHeight) {
  ToolbarRegion& region = Show({kPlay}, 400, 42);
  EXPECT_EQ(region.RectRef().height, 42);
  EXPECT_EQ(MinToolbarHeight(), 31);
  // A maximum of 0 holds the toolbar at its least height, whatever is asked. With a large maximum
  // the asked 200 passes, and the floor of 31 still lifts the 3.
  toolbar->minHeight = toolbar->maxHeight = 0;
  EXPECT_EQ(region.ClampHeight(view, 0), 31);
  EXPECT_EQ(region.ClampHeight(view, 200), 31);
  toolbar->maxHeight = 9999;
  EXPECT_EQ(region.ClampHeight(view, 200), 200);
  EXPECT_EQ(region.ClampHeight(view, 3), 31);
}

TEST_F(ToolbarTest, CtrlWheelFixesTheHeightUpTo128) {
  ToolbarRegion& region = Show({kPlay});
  ASSERT_EQ(region.RectRef().height, 31);
  WidgetEvent plain{0, 0, 0, 0, 0, 3.0};
  // Without Ctrl the call still returns true, but the height limits stay untouched.
  EXPECT_TRUE(region.OnWheel(plain));
  EXPECT_EQ(toolbar->maxHeight, 0);
  // One wheel unit is one pixel here: 31 + 3 = 34. Minimum and maximum get the same value, which
  // is what fixes the height.
  WidgetEvent wheel{0, kEventCtrl, 0, 0, 0, 3.0};
  EXPECT_TRUE(region.OnWheel(wheel));
  EXPECT_EQ(toolbar->minHeight, 34);
  EXPECT_EQ(toolbar->maxHeight, 34);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Region().RectRef().height, 34);
  WidgetEvent big{0, kEventCtrl, 0, 0, 0, 500.0};
  Region().OnWheel(big);
  EXPECT_EQ(toolbar->maxHeight, 128);
  // Both ends clamp: 500 stops at 128 and -500 at 31. The queue is delivered in between so that
  // the second turn meets a toolbar already laid out at the new height.
  WidgetEvent down{0, kEventCtrl, 0, 0, 0, -500.0};
  SignalQueue::DeliverPending();
  Region().OnWheel(down);
  EXPECT_EQ(toolbar->minHeight, 31);
}

TEST(ToolbarElements, CreatedByIdWithTheIdAsWidgetId) {
  for (std::int32_t id = 65722; id <= 65772; ++id) {
    const std::unique_ptr<Widget> element = ToolbarRegion::CreateElement(id);
    // The ids of this range without an element are 65724 to 65728, 65747, 65748 and 65756 to
    // 65758; CreateElement returns null for them.
    const bool expected = id == 65722 || id == 65723 || (id >= 65729 && id <= 65746) || id == 65749 || id == 65750 ||
                          (id >= 65751 && id <= 65755) || (id >= 65759 && id <= 65772);
    EXPECT_EQ(element != nullptr, expected) << id;
    if (element != nullptr) {
      EXPECT_EQ(element->id, id);
    }
  }
}

TEST(ToolbarElements, ToolsOfTheToolElements) {
  int tool = 0;
  int command = 0;
  ASSERT_TRUE(ToolbarRegion::ToolForElement(65742, tool, command));
  EXPECT_EQ(tool, 9);
  EXPECT_EQ(command, 33374);
  ASSERT_TRUE(ToolbarRegion::ToolForElement(65744, tool, command));
  EXPECT_EQ(tool, 8);
  EXPECT_EQ(command, 33373);
  // 65745 has an element, as the test above shows, but no tool, so a widget for an id does not
  // imply a tool for it.
  EXPECT_FALSE(ToolbarRegion::ToolForElement(65745, tool, command));
}

}  // namespace
