// Fold-out tabs headless: which side the tab sticks out of, its margins,
// presses, clicks and capture, and the selected look with the body.
#include <gtest/gtest.h>

#include "gui/dropdown/drop_down_selector.h"
#include "tests/gui/widgets/widget_fixtures.h"

namespace {

// A parent that records the codes of the events reaching it.
class EventSink : public Widget {
 public:
  // Returning true marks the event as taken, so this is where it ends.
  bool HandleEvent(WidgetEvent& e) override {
    codes.push_back(e.code);
    // The tab puts its own address in data1, which lets a test tell who sent the event.
    sources.push_back(e.data1);
    return true;
  }
  std::vector<std::uint32_t> codes;
  std::vector<std::uintptr_t> sources;
};

// Sets up one tab and its body under a recording parent attached to a fake window. The members'
// order matters: the button reference is taken from the selector, so it must be declared after it.
class DropDownTest : public ::testing::Test {
 protected:
  DropDownTest() {
    root.SetRect({0, 0, 400, 300});
    root.AttachToWindow(&window);
    window.log = &log;
    selector.Init(7, L"Mixer", ThemeColorRef(2), &root);
  }

  // A left-button event in the tab's own coordinates, whose origin is the corner of its rectangle
  // with the margins included.
  WidgetEvent Mouse(std::int32_t x, std::int32_t y, std::uint32_t flags = 0) { return {kEventLeftButton, flags, x, y}; }

  std::vector<std::string> log;
  FakeWindow window;
  EventSink root;
  DropDownSelector selector;
  DropDownButton& button = selector.Button();
};

}  // namespace

// The same selector is reused for all the cases, so each one also shows that the side and
// rectangles of the case before are replaced.
TEST_F(DropDownTest, TheTabTakesThePartOfTheOuterRectangleOutsideTheBody) {
  const Rect body{50, 40, 100, 60};
  struct Case {
    Rect outer;
    Rect face;
    std::int32_t side;
  };
  const Case cases[] = {
      {{30, 40, 120, 60}, {30, 40, 20, 60}, 4},   // starts left of the body
      {{50, 20, 100, 80}, {50, 20, 100, 20}, 8},  // starts above it
      {{50, 40, 130, 60}, {150, 40, 30, 60}, 1},  // ends right of it
      {{50, 40, 100, 75}, {50, 100, 100, 15}, 2}, // ends below it
      {{50, 40, 100, 60}, {50, 40, 100, 60}, 8},  // no part outside: the whole
  };
  for (const Case& c : cases) {
    selector.SetRects(c.outer, body);
    EXPECT_EQ(selector.RectRef(), body);
    EXPECT_EQ(button.side, c.side);
    EXPECT_EQ(button.GetRect(), c.face);
    // The margins come as left, top, right, bottom. The widget's rectangle is the face moved out
    // by the first two and enlarged by the sum of each opposite pair.
    const std::array<std::int32_t, 4> m = DropDownButton::MarginsOf(c.side);
    EXPECT_EQ(button.RectRef(), (Rect{c.face.x - m[0], c.face.y - m[1], c.face.width + m[0] + m[2],
                                     c.face.height + m[1] + m[3]}));
    // The label covers the whole outer rectangle, expressed relative to the widget. In the first
    // case both start at x = 30 before the margin, so the label's x equals the left margin.
    EXPECT_EQ(button.label, (Rect{c.outer.x - button.RectRef().x, c.outer.y - button.RectRef().y, c.outer.width,
                                  c.outer.height}));
    // Only the face takes clicks, never the margins.
    const Rect face = button.Face();
    EXPECT_TRUE(button.HitTest(face.Origin()));
    // The point left of the face is only meaningful when there is a left margin; Bottom() below is
    // the first row past the face.
    EXPECT_FALSE(button.HitTest({face.x - 1, face.y}) && m[0] > 0);
    EXPECT_FALSE(button.HitTest({face.x, face.Bottom()}));
  }
  // A value that is not one single side gets no margins.
  EXPECT_EQ(DropDownButton::MarginsOf(3), (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

// The press is reported at once, the click only when the button is released over the face. The
// capture brings the release to the tab even when the pointer has left it.
TEST_F(DropDownTest, PressAndClickReachTheParentsAndAReleaseOutsideOnlyEndsThePress) {
  selector.SetRects({50, 20, 100, 80}, {50, 40, 100, 60});
  const Rect face = button.Face();
  WidgetEvent down = Mouse(face.x + 5, face.y + 5, kEventShift);
  EXPECT_TRUE(button.OnLeftDown(down));
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(Widget::Captured(), &button);
  // Two pixels past the right edge of the face, so the release counts as outside.
  WidgetEvent outside = Mouse(face.Right() + 2, face.y);
  EXPECT_TRUE(button.OnLeftUp(outside));
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(root.codes, std::vector<std::uint32_t>{kEventControlPressed}) << "no click";

  EXPECT_TRUE(button.OnLeftDown(down));
  WidgetEvent up = Mouse(face.x + 1, face.y + 1);
  EXPECT_TRUE(button.OnLeftUp(up));
  // The first press adds one entry and the second adds a press and a click, three in all.
  EXPECT_EQ(root.codes, (std::vector<std::uint32_t>{kEventControlPressed, kEventControlPressed, kEventControlClicked}));
  EXPECT_EQ(root.sources.back(), reinterpret_cast<std::uintptr_t>(&button));
  EXPECT_EQ(Widget::Captured(), nullptr);
  // A release without the capture is taken and does nothing.
  EXPECT_TRUE(button.OnLeftUp(up));
  EXPECT_EQ(root.codes.size(), 3u);
}

// Only one widget can hold the capture. When the second tab takes it, the first loses it and drops
// its pressed state, so two tabs are never left pressed.
TEST_F(DropDownTest, APressOnAnotherTabTakesTheCaptureAndThePressedState) {
  DropDownSelector other;
  other.Init(8, L"Inspector", 0, &root);
  other.SetRects({200, 20, 100, 80}, {200, 40, 100, 60});
  selector.SetRects({50, 20, 100, 80}, {50, 40, 100, 60});
  WidgetEvent down = Mouse(10, 10);
  button.OnLeftDown(down);
  other.Button().OnLeftDown(down);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_TRUE(other.Button().IsPressed());
}

TEST_F(DropDownTest, RightPressesOnlyWhenTaken) {
  selector.SetRects({50, 20, 100, 80}, {50, 40, 100, 60});
  WidgetEvent right{kEventRightButton, 0, 10, 10};
  EXPECT_FALSE(button.OnRightDown(right)) << "passes on to the parents";
  EXPECT_FALSE(button.IsPressed());
  // With this set, the tab takes right presses and reports them with codes of their own.
  button.rightButton = true;
  EXPECT_TRUE(button.OnRightDown(right));
  EXPECT_TRUE(button.OnRightUp(right));
  EXPECT_EQ(root.codes, (std::vector<std::uint32_t>{kEventControlRightPressed, kEventControlRightClicked}));
}

// Showing the body is what selects the tab; the tab itself stays visible either way.
TEST_F(DropDownTest, TheBodyStartsHiddenAndSelectsItsTabWhileShown) {
  selector.SetRects({50, 20, 100, 80}, {50, 40, 100, 60});
  EXPECT_FALSE(selector.IsVisible());
  EXPECT_FALSE(button.IsSelected());
  EXPECT_TRUE(button.IsShown()) << "the tab stays visible";
  selector.SetVisible(true);
  EXPECT_TRUE(button.IsSelected());
  selector.SetVisible(false);
  EXPECT_FALSE(button.IsSelected());
  // Setting the same text again repaints nothing.
  window.invalidated.clear();
  button.SetText(L"Mixer");
  EXPECT_TRUE(window.invalidated.empty());
  button.SetText(L"Effects");
  EXPECT_FALSE(window.invalidated.empty());
}

// The shade falls evenly from 24 in the top row to 0 in the last. For row 10 of 20 that is 24 -
// 240 / 19 = 12 in whole numbers. A single row has no distance to fall over and keeps 24.
TEST(DropDownButtonFace, RowsDarkenFromTheTopDown) {
  struct Case {
    int row, height, darkening;
  };
  const Case cases[] = {{0, 20, 24}, {10, 20, 12}, {19, 20, 0}, {0, 2, 24}, {1, 2, 0}, {0, 1, 24}};
  for (const Case& c : cases) EXPECT_EQ(DropDownButton::RowDarkening(c.row, c.height), c.darkening) << c.row;
}
