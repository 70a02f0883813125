// The program-drawn list headless: selection by mouse (a press on a
// selected row decided at its release) and keys, scrolling by keys, wheel
// and pan, the layout with its scroll bar, and the row-height guard.
#include <gtest/gtest.h>

#include <string>

#include "gui/painter/painter.h"
#include "gui/scrolling/list_control.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"

namespace {

// Logs the hooks and the rows painted.
class HookedList : public ListControl {
 public:
  void OnFocusMoved(std::int32_t row) override {
    log.push_back("moved" + std::to_string(row));
    ListControl::OnFocusMoved(row);
  }
  void OnCurrentMoved() override { log.push_back("current"); }
  void OnSelectionChanged(std::int32_t row, bool selected) override {
    log.push_back((selected ? "+" : "-") + std::to_string(row));
  }
  void OnScrolled() override { ++scrolls; }
  void PaintRow(Painter&, std::int32_t row, bool, const Rect&, const Rect&) override { painted.push_back(row); }

  std::vector<std::string> log;
  std::vector<std::int32_t> painted;
  int scrolls = 0;
};

std::string ListSelectionOf(const ListControl& list) {
  std::string s;
  for (const ListRow& row : list.Rows()) s += row.selected ? 'x' : '.';
  return s;
}

class ListControlTest : public ::testing::Test {
 protected:
  ListControlTest() {
    list.SetParent(&tree.root);
    list.Rows().resize(20);
    list.SetRect({0, 0, 200, 160});  // ten rows of 16 visible
  }
  void Click(std::int32_t row, std::uint32_t flags = 0) {
    Press(row, flags);
    Release(row, flags);
  }
  void Press(std::int32_t row, std::uint32_t flags = 0) {
    WidgetEvent e{kEventLeftButton, flags, 10, row * 16 + 8 - list.ScrollPosition()};
    list.OnLeftDown(e);
  }
  void Release(std::int32_t row, std::uint32_t flags = 0) {
    WidgetEvent e{kEventLeftButton, flags | kEventReleased, 10, row * 16 + 8 - list.ScrollPosition()};
    list.OnLeftUp(e);
  }
  bool Pan(std::int32_t x, std::int32_t y, std::uint32_t flags = 0) {
    WidgetEvent e{kEventPan, flags | kEventFromTouch, x, y};
    return list.OnGesture(e);
  }

  ScrollingTree tree;
  SteppedApplication application;
  SteppedScrollInput input;
  HookedList list;
};

}  // namespace

TEST_F(ListControlTest, SingleSelectionFollowsTheFocusRowAndIgnoresSpace) {
  Click(3);
  EXPECT_EQ(list.FocusRow(), 3);
  EXPECT_EQ(list.CurrentRow(), 3);
  EXPECT_TRUE(list.IsRowSelected(3));
  EXPECT_FALSE(list.IsRowSelected(2));
  EXPECT_EQ(list.log, (std::vector<std::string>{"moved3", "current"}));
  EXPECT_FALSE(list.OnKey(kListKeySpace, 0));
  EXPECT_EQ(ListSelectionOf(list), std::string(20, '.')) << "records keep no flags";
}

TEST_F(ListControlTest, APressOnASelectedRowIsDecidedAtTheRelease) {
  list.multiSelect = true;
  Click(2);
  Click(5, kEventShift);
  ASSERT_EQ(ListSelectionOf(list), "..xxxx..............");
  // A press on a selected row keeps the others until the release.
  input.leftPresses = 11;
  Press(4);
  EXPECT_EQ(ListSelectionOf(list), "..xxxx..............") << "a drag from here carries them all";
  Release(4);
  EXPECT_EQ(ListSelectionOf(list), "....x...............");
  EXPECT_EQ(list.SelectedCount(), 1);
  // Another press came between (a drag began): the release decides nothing.
  Click(7, kEventShift);
  Press(6);
  input.leftPresses = 13;
  Release(6);
  EXPECT_EQ(ListSelectionOf(list), "....xxxx............");
  // A release over another row decides nothing either.
  Press(6);
  Release(9);
  EXPECT_EQ(ListSelectionOf(list), "....xxxx............");
}

TEST_F(ListControlTest, ModifiedClicksToggleAndSelectRanges) {
  list.multiSelect = true;
  struct Step {
    std::int32_t row;
    std::uint32_t flags;
    const char* selection;
    std::int32_t current;
  };
  const Step steps[] = {
      {3, 0, "...x................", 3},
      {6, kEventShift, "...xxxx.............", 3},             // exactly the range
      {9, kEventCtrl, "...xxxx..x..........", 9},              // toggled on, anchor moves
      {12, kEventCtrl | kEventShift, "...xxxx..xxxx.......", 9},  // range added
      {5, kEventCtrl, "...xx.x..xxxx.......", 5},              // toggled off
      {1, kEventShift, ".xxxxx..............", 5},             // range replaces
      {0, 0, "x...................", 0},
  };
  for (const Step& s : steps) {
    Click(s.row, s.flags);
    EXPECT_EQ(ListSelectionOf(list), s.selection) << s.row;
    EXPECT_EQ(list.CurrentRow(), s.current) << s.row;
    EXPECT_EQ(list.SelectedCount(), static_cast<std::int32_t>(std::count(s.selection, s.selection + 20, 'x')));
  }
}

TEST_F(ListControlTest, KeysMoveTheFocusAndSelectWithTheModifiers) {
  list.multiSelect = true;
  struct Step {
    int key, flags;
    std::int32_t focus;
    const char* selection;
  };
  const Step steps[] = {
      {kListKeyDown, 0, 1, ".x.................."},
      {kListKeyDown, kKeyShift, 2, ".xx................."},
      {kListKeyPageDown, kKeyShift, 11, ".xxxxxxxxxxx........"},  // 160 / 16 - 1 rows
      {kListKeyUp, kKeyCtrl, 10, ".xxxxxxxxxxx........"},        // the focus alone
      {kListKeySpace, kKeyCtrl, 10, ".xxxxxxxxx.x........"},
      {kListKeySpace, 0, 10, ".xxxxxxxxxxx........"},
      {kListKeyEnd, 0, 19, "...................x"},
      {kListKeyPageDown, 0, 19, "...................x"},  // at the end: nothing, handled
      {kListKeyHome, kKeyCtrl | kKeyShift, 0, "xxxxxxxxxxxxxxxxxxxx"},
      {kListKeyPageUp, 0, 0, "xxxxxxxxxxxxxxxxxxxx"},
      {kListKeySpace, kKeyCtrl | kKeyShift, 0, "x..................."},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(list.OnKey(s.key, s.flags)) << s.key;
    EXPECT_EQ(list.FocusRow(), s.focus) << s.key;
    EXPECT_EQ(ListSelectionOf(list), s.selection) << s.key;
  }
  EXPECT_FALSE(list.OnKey(kListKeyDown, kKeyReleased));
  EXPECT_FALSE(list.OnKey('A', 0));
  // The focus row is kept in view.
  list.OnKey(kListKeyEnd, 0);
  EXPECT_EQ(list.ScrollPosition(), 20 * 16 - 160);
  // A parent hears of focus moves made by the user.
  EXPECT_NE(std::find(list.log.begin(), list.log.end(), "moved19"), list.log.end());
}

TEST_F(ListControlTest, WheelScrollsThreeRowsANotchAndAltIsLeftToTheParent) {
  WidgetEvent down{kEventWheel, 0, 0, 0, 0, -1.0};
  EXPECT_TRUE(list.OnWheel(down));
  EXPECT_EQ(list.ScrollPosition(), 48);
  WidgetEvent farDown{kEventWheel, 0, 0, 0, 0, -10.0};
  list.OnWheel(farDown);
  EXPECT_EQ(list.ScrollPosition(), 160) << "clamped at the end";
  WidgetEvent up{kEventWheel, 0, 0, 0, 0, 0.5};
  list.OnWheel(up);
  EXPECT_EQ(list.ScrollPosition(), 136);
  WidgetEvent alt{kEventWheel, kEventAlt, 0, 0, 0, 1.0};
  EXPECT_FALSE(list.OnWheel(alt));
  // A list shorter than its widget: no scrolling and no indicator.
  list.Rows().resize(5);
  list.OnResized();
  EXPECT_EQ(list.ScrollPosition(), 0);
  EXPECT_FALSE(list.OnWheel(down));
  Rect indicator;
  EXPECT_FALSE(list.VerticalIndicator(indicator));
}

TEST_F(ListControlTest, APanScrollsOnlyBeyondTwentyPixelsAndMostlyVertically) {
  list.Rows().resize(100);
  list.SetScrollPosition(400);
  ASSERT_TRUE(Pan(50, 50, kEventGestureBegins));
  EXPECT_TRUE(list.IsTouchMode());
  EXPECT_TRUE(Pan(50, 35));
  EXPECT_EQ(list.ScrollPosition(), 400) << "15 pixels scroll nothing";
  EXPECT_TRUE(Pan(90, 25));
  EXPECT_EQ(list.ScrollPosition(), 400) << "mostly sideways";
  EXPECT_TRUE(Pan(50, 25));
  EXPECT_EQ(list.ScrollPosition(), 425);
  EXPECT_TRUE(Pan(50, 100, kEventReleased));
  EXPECT_EQ(list.ScrollPosition(), 350);
  EXPECT_EQ(Widget::Captured(), nullptr);
  EXPECT_FALSE(Pan(50, 0)) << "the gesture is over";
  WidgetEvent zoom{kEventZoom, 0, 0, 0};
  EXPECT_TRUE(list.OnGesture(zoom));
}

TEST_F(ListControlTest, TheScrollBarFitsOrGivesWayToTheIndicators) {
  list.scrollBarSide = ListControl::kBarRight;
  list.OnResized();
  ASSERT_NE(list.Bar().Parent(), nullptr);
  EXPECT_EQ(list.Bar().RectRef(), (Rect{200 - 16 - 1 - 3, 1 - 3, 16 + 6, 158 + 7}));
  EXPECT_EQ(list.ContentRect(), (Rect{0, 0, 183, 160}));
  EXPECT_EQ(list.Bar().Span(), 320);
  EXPECT_EQ(list.Bar().Page(), 160);
  EXPECT_EQ(list.Bar().lineStep, 16);
  // The bar's moves scroll the list.
  list.Bar().SetPosition(64);
  WidgetEvent moved{kEventScrollChanged};
  moved.data1 = reinterpret_cast<std::uintptr_t>(&list.Bar());
  EXPECT_TRUE(list.Bar().SendEvent(moved));
  EXPECT_EQ(list.ScrollPosition(), 64);
  list.scrollBarSide = ListControl::kBarLeft;
  list.scrollBarBorders = 0;
  list.OnResized();
  EXPECT_EQ(list.ContentRect(), (Rect{16, 0, 184, 160}));
  // Too short for a bar: 3 x 16 + 2 pixels are needed.
  list.SetRect({0, 0, 200, 49});
  EXPECT_EQ(list.Bar().Parent(), nullptr);
  EXPECT_EQ(list.ContentRect(), (Rect{0, 0, 200, 49}));
  list.SetRect({0, 0, 200, 50});
  EXPECT_NE(list.Bar().Parent(), nullptr);
  // A touch press takes the bar away; indicators show the position.
  WidgetEvent touch{kEventLeftButton, kEventFromTouch, 5, 5};
  list.OnMouseButton(touch);
  EXPECT_EQ(list.Bar().Parent(), nullptr);
  list.SetScrollPosition(100);
  Rect indicator;
  EXPECT_TRUE(list.VerticalIndicator(indicator));
  EXPECT_TRUE(list.IsFading());
}

TEST_F(ListControlTest, RowHeightsBelowTwoAreRaisedSoNothingDividesByZero) {
  for (std::int32_t height : {0, 1, -5}) {
    list.SetRowHeight(height);
    EXPECT_EQ(list.RowHeight(), 2);
    Click(3);
    EXPECT_TRUE(list.OnKey(kListKeyPageDown, 0));
    list.OnResized();
    Painter painter;
    list.painted.clear();
    list.Paint(painter, {0, 0, 200, 160});
    EXPECT_EQ(list.painted.size(), 20u);
  }
  struct Case {
    std::int32_t line, change;
  };
  const Case lines[] = {{0, -80}, {1, -18}, {7, -2}, {8, 1}, {14, 17}, {15, -80}};
  for (const Case& c : lines) EXPECT_EQ(ListControl::FocusRowLineChange(c.line, 16), c.change) << c.line;
  EXPECT_EQ(ListControl::FocusRowLineChange(1, 3), 0) << "a row of three";
}

TEST_F(ListControlTest, VirtualRowsScrollAndPaintOnlyWhatIsVisible) {
  list.virtualRowCount = 1000000;
  list.OnResized();
  list.SetScrollPosition(16 * 500000 + 5);
  Painter painter;
  list.Paint(painter, {0, 0, 200, 160});
  EXPECT_EQ(list.painted.front(), 500000);
  EXPECT_EQ(list.painted.back(), 500010) << "a partly visible row at each end";
  EXPECT_EQ(list.painted.size(), 11u);
  EXPECT_FALSE(list.IsRowSelected(500003)) << "virtual rows have no flags";
  list.OnKey(kListKeyEnd, 0);
  EXPECT_EQ(list.FocusRow(), 999999);
  EXPECT_EQ(list.ScrollPosition(), 16 * 1000000 - 160);
  EXPECT_EQ(list.RowOfData(nullptr), 0);
}
