// Buttons headless: the face inside its shadow margin, the press, click,
// right-click and drag-start events, icon fitting and placement, the
// disabled colours and the face images shared through the registry.
#include "gui/controls/button_control.h"

#include <gtest/gtest.h>

#include "gui/controls/color_arithmetic.h"
#include "gui/images/image_registry.h"
#include "gui/painter/painter.h"
#include "tests/gui/widgets/widget_fixtures.h"

namespace {

// Parent widget that records the events its button sends. The three vectors grow together, so the
// same index in each describes one event; data1 is later compared with the address of the sending
// button.
class ButtonEventSink : public Widget {
 public:
  bool HandleEvent(WidgetEvent& e) override {
    codes.push_back(e.code);
    flags.push_back(e.flags);
    sources.push_back(e.data1);
    return true;
  }
  std::vector<std::uint32_t> codes;
  std::vector<std::uint32_t> flags;
  std::vector<std::uintptr_t> sources;
};

// Sets up a button under a recording root in a fake window, with a registry of its own in place of
// the current one. The members are destroyed in reverse order, so the button goes before its
// parent, the window and the registry that its face images come from.
class ButtonControlTest : public ::testing::Test {
 protected:
  ButtonControlTest() {
    previousRegistry = CurrentImageRegistry();
    // No builders are given; the tests read only the size, colour, kind and roundness of a face
    // image.
    registry.SetBuilders({});
    SetCurrentImageRegistry(&registry);
    root.SetRect({0, 0, 400, 300});
    root.AttachToWindow(&window);
    window.log = &log;
    button.SetParent(&root);
    button.SetRect({10, 10, 50, 20});  // widget (6, 6, 58, 28), face at (4, 4)
  }
  // Runs before the members are destroyed, so the current registry never points to a destroyed
  // one.
  ~ButtonControlTest() override { SetCurrentImageRegistry(previousRegistry); }

  // The position is relative to the widget, not to the face or the parent: with the fixture's
  // button the face covers x 4 to 53 and y 4 to 23.
  static WidgetEvent ButtonMouse(std::int32_t x, std::int32_t y, std::uint32_t flags = 0) {
    return {kEventLeftButton, flags, x, y};
  }

  ImageRegistry* previousRegistry = nullptr;
  ImageRegistry registry;
  std::vector<std::string> log;
  FakeWindow window;
  ButtonEventSink root;
  ButtonControl button;
};

}  // namespace

TEST(ButtonFaceRect, TheWidgetIsTheFaceGrownByTheMarginClippedToTheBound) {
  // The margin is 4 on each side, so a face of 50 by 20 gives a widget of 58 by 28. In the second
  // case the bound starts at 8, which leaves a margin of 2 at the left and top and a width of 58 -
  // 2 = 56.
  const struct {
    Rect face, bound, widget;
    Rect faceInWidget;
  } cases[] = {
      {{10, 10, 50, 20}, {0, 0, 100, 100}, {6, 6, 58, 28}, {4, 4, 50, 20}},
      {{10, 10, 50, 20}, {8, 8, 100, 100}, {8, 8, 56, 26}, {2, 2, 50, 20}},
      {{10, 10, 50, 20}, {0, 0, 62, 32}, {6, 6, 56, 26}, {4, 4, 50, 20}},  // cut at the right and bottom
      {{0, 0, 50, 20}, {0, 0, 100, 100}, {0, 0, 54, 24}, {0, 0, 50, 20}},  // no room for the margin
  };
  for (const auto& c : cases) {
    ButtonControl button;
    button.SetFaceRect(c.face, c.bound);
    EXPECT_EQ(button.RectRef(), c.widget);
    EXPECT_EQ(button.FaceRect(), c.faceInWidget);
    // GetRect gives the face back in the parent's coordinates, whatever was clipped: in the second
    // case 8 + 2 = 10.
    EXPECT_EQ(button.GetRect(), c.face);
  }
}

TEST_F(ButtonControlTest, AnUnchangedFaceRepaintsNothingAndAMovedFaceInsideTheSameWidgetRepaints) {
  // Placing the button in the fixture may have invalidated the window already, so only growth
  // beyond this count matters.
  const std::size_t before = window.invalidated.size();
  button.SetFaceRect({10, 10, 50, 20}, {0, 0, 400, 300});
  EXPECT_EQ(window.invalidated.size(), before);
  // The same widget rectangle (clipped) with the face moved inside it.
  button.SetFaceRect({10, 10, 50, 20}, {6, 6, 58, 28});
  // The grown face spans (4, 4) to (62, 32); clipping at (6, 6) leaves 56 by 26, with the face 2
  // in from the corner.
  button.SetFaceRect({8, 8, 50, 20}, {6, 6, 58, 28});
  EXPECT_EQ(button.RectRef(), (Rect{6, 6, 56, 26}));
  EXPECT_EQ(button.FaceRect(), (Rect{2, 2, 50, 20}));
  EXPECT_GT(window.invalidated.size(), before);
}

TEST_F(ButtonControlTest, APressOnTheShadowMarginIsNotTaken) {
  EXPECT_FALSE(button.HitTest({2, 10}));
  EXPECT_TRUE(button.HitTest({4, 4}));
  WidgetEvent margin = ButtonMouse(2, 10);
  EXPECT_FALSE(button.OnLeftDown(margin));
  EXPECT_TRUE(root.codes.empty());
  EXPECT_EQ(Widget::Captured(), nullptr);
}

TEST_F(ButtonControlTest, ClickEventsFollowWhereTheButtonIsReleased) {
  const struct {
    Point release;
    std::vector<std::uint32_t> codes;
  } cases[] = {
      {{20, 10}, {kEventControlPressed, kEventControlClicked}},
      {{80, 10}, {kEventControlPressed}},  // moved off the face first
  };
  for (const auto& c : cases) {
    // Only the codes are compared as a whole list and need clearing; for flags and sources the
    // last element is enough.
    root.codes.clear();
    WidgetEvent down = ButtonMouse(20, 10, kEventCtrl);
    ASSERT_TRUE(button.OnLeftDown(down));
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(Widget::Captured(), &button);
    // A second press while the first is held is refused and must add no event to the list compared
    // below.
    WidgetEvent again = ButtonMouse(20, 10);
    EXPECT_FALSE(button.OnLeftDown(again));  // already pressed
    WidgetEvent up = ButtonMouse(c.release.x, c.release.y, kEventCtrl);
    // The release is taken even outside the face, because the button holds the capture; only the
    // click event is left out.
    EXPECT_TRUE(button.OnLeftUp(up));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(Widget::Captured(), nullptr);
    EXPECT_EQ(root.codes, c.codes);
    EXPECT_EQ(root.flags.back(), static_cast<std::uint32_t>(kEventCtrl));
    EXPECT_EQ(root.sources.back(), reinterpret_cast<std::uintptr_t>(&button));
  }
  WidgetEvent stray = ButtonMouse(20, 10);
  EXPECT_FALSE(button.OnLeftUp(stray));  // no capture held
}

TEST_F(ButtonControlTest, RightClicksOnlyAfterInit) {
  // Before Init a right press is refused, so the first event in the list compared at the end comes
  // from the second press.
  WidgetEvent down{kEventRightButton, 0, 20, 10};
  EXPECT_FALSE(button.OnRightDown(down));
  button.Init(77, nullptr);
  EXPECT_EQ(button.id, 77);
  EXPECT_EQ(button.faceKind, 5);
  ASSERT_TRUE(button.OnRightDown(down));
  WidgetEvent up{kEventRightButton, kEventReleased, 20, 10};
  EXPECT_TRUE(button.OnRightUp(up));
  EXPECT_EQ(root.codes, (std::vector<std::uint32_t>{kEventControlRightPressed, kEventControlRightClicked}));
}

TEST_F(ButtonControlTest, ADragEnabledButtonStartsADragBeyondTheDragRectangleAndClicksNoMore) {
  Widget::SetDragRectangle({4, 4});
  button.dragEnabled = true;
  WidgetEvent down = ButtonMouse(20, 10);
  ASSERT_TRUE(button.OnLeftDown(down));
  // The rectangle of 4 by 4 is centred on the press: 2 pixels away is still inside, 3 pixels away
  // starts the drag.
  WidgetEvent nearby = ButtonMouse(22, 12);
  EXPECT_TRUE(button.OnMouseMove(nearby));  // consumed, nothing sent
  EXPECT_EQ(root.codes, (std::vector<std::uint32_t>{kEventControlPressed}));
  WidgetEvent distant = ButtonMouse(23, 10);
  EXPECT_TRUE(button.OnMouseMove(distant));
  EXPECT_EQ(root.codes, (std::vector<std::uint32_t>{kEventControlPressed, kEventDragBegins}));
  EXPECT_EQ(root.flags.back(), 0u);
  // Starting the drag gives up the capture and the pressed state, which is why the release below
  // is refused and no click follows.
  EXPECT_EQ(Widget::Captured(), nullptr);
  EXPECT_FALSE(button.IsPressed());
  WidgetEvent up = ButtonMouse(23, 10);
  EXPECT_FALSE(button.OnLeftUp(up));
  EXPECT_FALSE(button.OnMouseMove(distant));  // no longer armed
  EXPECT_EQ(root.codes.size(), 2u);
}

TEST(ButtonIcon, FittingKeepsTheAspectRatioWidthFirst) {
  const struct {
    // The width is fitted first: 32x32 in 20x10 becomes 20x20, which is still too high, so the
    // height brings it to 10x10. An icon that fits, such as 16x8, is not enlarged.
    PixelSize icon, content, fitted;
  } cases[] = {
      {{32, 32}, {20, 10}, {10, 10}},
      {{16, 8}, {20, 10}, {16, 8}},
      {{40, 10}, {20, 20}, {20, 5}},
      {{10, 40}, {20, 20}, {5, 20}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitIconSize(c.icon, c.content), c.fitted) << c.icon.width << "x" << c.icon.height;
}

TEST_F(ButtonControlTest, AnIconTooLargeForTheContentIsDrawnAsAScaledCopy) {
  Bitmap icon;
  icon.Create({32, 32}, 32, true);
  button.image = &icon;
  button.SetRect({10, 10, 20, 10});
  const Bitmap* drawn = button.IconToDraw();
  ASSERT_NE(drawn, nullptr);
  EXPECT_NE(drawn, &icon);
  EXPECT_EQ(drawn->Size(), (PixelSize{10, 10}));
  EXPECT_EQ(button.IconPosition(drawn->Size()), (Point{4 + 5, 4}));  // centred: (20 - 10 + 1) / 2
  button.imageAlign = kButtonAlignRight | kButtonAlignBottom;
  // Right alignment uses up the spare width, 20 - 10 = 10; the height has nothing to spare, so
  // bottom alignment moves nothing.
  EXPECT_EQ(button.IconPosition(drawn->Size()), (Point{4 + 10, 4}));
  // The icon now fits, so the original is drawn again and not the earlier scaled copy.
  button.SetRect({10, 10, 40, 40});
  EXPECT_EQ(button.IconToDraw(), &icon);
}

TEST_F(ButtonControlTest, ADisabledButtonMixesItsTextThreeQuartersTowardTheFace) {
  button.SetFaceColor(MakeColor(200, 200, 200), 0, MakeColor(0, 0, 0));
  EXPECT_EQ(button.CurrentTextColor(), MakeColor(0, 0, 0));
  EXPECT_EQ(button.CurrentIconAlpha(), 255);
  button.enabled = false;
  // 191 of 255 is about three quarters of the face colour, and the icon alpha of 64 is the
  // remaining quarter.
  EXPECT_EQ(button.CurrentTextColor(), BlendColors(MakeColor(0, 0, 0), MakeColor(200, 200, 200), 191));
  EXPECT_EQ(button.CurrentIconAlpha(), 64);
  // Highlighting swaps both colours of the mix, the text and the face it fades into.
  button.SetHighlighted(true);
  button.SetHighlightColor(MakeColor(0, 0, 100), MakeColor(255, 255, 255));
  EXPECT_EQ(button.CurrentTextColor(), BlendColors(MakeColor(255, 255, 255), MakeColor(0, 0, 100), 191));
}

TEST_F(ButtonControlTest, EqualButtonsShareOneFaceImageOfTheirFaceSizeAndColour) {
  ButtonControl other;
  other.SetParent(&root);
  other.SetRect({100, 10, 50, 20});
  button.SetFaceColor(MakeColor(90, 90, 90), 20, MakeColor(0, 0, 0));
  other.SetFaceColor(MakeColor(90, 90, 90), 20, MakeColor(0, 0, 0));
  Painter painter;
  button.Paint(painter, {0, 0, 400, 300});
  other.Paint(painter, {0, 0, 400, 300});
  ASSERT_NE(button.HeldFaceImage(), nullptr);
  // Comparing the pointers proves sharing; two separate images with equal contents would fail
  // here.
  EXPECT_EQ(button.HeldFaceImage(), other.HeldFaceImage());
  EXPECT_EQ(button.HeldFaceImage()->size, (PixelSize{50, 20}));
  // The registry is asked for the final colour, after the lightness offset of 20 has been applied.
  EXPECT_EQ(button.HeldFaceImage()->color, AdjustColorLightness(MakeColor(90, 90, 90), 20));
  EXPECT_EQ(button.HeldFaceImage()->roundness, 100);
}

// A roundness or kind set straight into the fields, without releasing the
// held faces, still brings a face of that shape at the next paint.
TEST_F(ButtonControlTest, AFaceOfAnotherRoundnessOrKindIsTakenAnew) {
  Painter painter;
  button.Paint(painter, {0, 0, 400, 300});
  ASSERT_NE(button.HeldFaceImage(), nullptr);
  // faceVariant is what the image records as roundness. The button already holds a face, so Paint
  // has to compare its shape with the fields and not just reuse it.
  button.faceVariant = 20;
  button.Paint(painter, {0, 0, 400, 300});
  EXPECT_EQ(button.HeldFaceImage()->roundness, 20);
  button.faceKind = 2;
  button.Paint(painter, {0, 0, 400, 300});
  EXPECT_EQ(button.HeldFaceImage()->kind, 2);
}
