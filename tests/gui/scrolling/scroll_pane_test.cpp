// Scroll panes headless: the layout of viewport and bars with their border
// rules, clamped scrolling, the wheel's eighth of the viewport, touch mode
// and the pan threshold.
#include <gtest/gtest.h>

#include "gui/scrolling/scroll_pane.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"

namespace {

// Drives a scroll pane through direct calls and hand-made events, and checks its layout, offset
// and touch mode after each step. The fixture installs a stepped input source that supplies bar
// thickness and gesture numbers, then hangs the pane in a tree whose root counts scroll events
// that get past it. Offsets, touch mode and a running pan live in the pane and carry over from
// step to step, so the steps within a test depend on their order.
WidgetEvent PaneEvent(std::uint32_t code, std::int32_t x, std::int32_t y, std::uint32_t flags = 0, double data2 = 0) {
  WidgetEvent e;
  e.code = code;
  e.flags = flags;
  e.x = x;
  e.y = y;
  e.data2 = data2;
  return e;
}

class ScrollPaneTest : public ::testing::Test {
 protected:
  ScrollPaneTest() {
    pane.SetParent(&tree.root);
    // The expected viewport and bar rectangles are relative to the pane, so the 10, 10 does not
    // show up in them.
    pane.SetRect({10, 10, 300, 400});
  }
  // Takes the finger's position, not a distance; the pane works out the movement from where the
  // gesture began. The result tells whether the pane took the event.
  bool Pan(std::int32_t x, std::int32_t y, std::uint32_t flags = 0) {
    WidgetEvent e = PaneEvent(kEventPan, x, y, flags | kEventFromTouch);
    return pane.OnGesture(e);
  }

  ScrollingTree tree;
  SteppedApplication application;
  // Declared above the pane so that it is installed as the input source before the pane is built
  // and removed after the pane is gone.
  SteppedScrollInput input;  // bars 16 thick
  ScrollPane pane;
};

}  // namespace

TEST_F(ScrollPaneTest, BarsTakeTheirEdgesByTheBorderRulesAndLeaveTheCornerEmpty) {
  struct Case {
    std::uint32_t directions;
    std::int32_t borders;
    Rect view;
    Rect horizontalFace;  // empty: detached
    Rect verticalFace;
  };
  // Bit 4 enables the vertical bar and bit 8 the horizontal one. With borders 15 a bar keeps a
  // pixel free at the pane's edges: 300 - 16 - 1 = 283 for the view's width, and a lone vertical
  // bar is 400 - 2 = 398 high. With borders 0 it is simply 300 - 16 = 284.
  const Case cases[] = {
      {12, 15, {0, 0, 283, 383}, {1, 383, 282, 16}, {283, 1, 16, 399 - 16 - 1}},
      {12, 0, {0, 0, 284, 384}, {0, 384, 284, 16}, {284, 0, 16, 384}},
      {4, 15, {0, 0, 283, 400}, {}, {283, 1, 16, 398}},
      {8, 15, {0, 0, 300, 383}, {1, 383, 298, 16}, {}},
      {0, 15, {0, 0, 300, 400}, {}, {}},
  };
  for (const Case& c : cases) {
    pane.barBorders = c.borders;
    // Going through 0 makes the next call a real change even when two cases share their
    // directions, as the first two do, so the new borders take part in the layout.
    pane.SetScrollDirections(0);
    pane.SetScrollDirections(c.directions | 0x10);  // other bits are dropped
    EXPECT_EQ(pane.ScrollFlags(), c.directions);
    EXPECT_EQ(pane.Viewport().RectRef(), c.view) << c.directions << "/" << c.borders;
    for (auto [bar, face] : {std::pair{&pane.HorizontalBar(), c.horizontalFace},
                             std::pair{&pane.VerticalBar(), c.verticalFace}}) {
      EXPECT_EQ(bar->Parent() != nullptr, !face.IsEmpty()) << c.directions << "/" << c.borders;
      if (!face.IsEmpty()) {
        // A bar widget is larger than its face: 3 pixels more on the left, top and right, and 4 at
        // the bottom.
        EXPECT_EQ(bar->RectRef(), (Rect{face.x - 3, face.y - 3, face.width + 6, face.height + 7}));
        EXPECT_TRUE(bar->IsVertical() == (bar == &pane.VerticalBar()));
      }
    }
  }
  // Both bars: the corner between them is theirs to leave empty.
  pane.barBorders = 0;
  pane.SetScrollDirections(12);
  const Rect corner{284, 384, 16, 16};
  // Face() is in the bar's own coordinates; adding the bar's origin turns it into the pane's.
  EXPECT_EQ(pane.HorizontalBar().Face().Right() + pane.HorizontalBar().RectRef().x, corner.x);
  EXPECT_EQ(pane.VerticalBar().Face().Bottom() + pane.VerticalBar().RectRef().y, corner.y);
  // Narrowing to one direction detaches the other bar and widens the view.
  pane.SetScrollDirections(4);
  EXPECT_EQ(pane.HorizontalBar().Parent(), nullptr);
  EXPECT_EQ(pane.Viewport().RectRef(), (Rect{0, 0, 284, 400}));
}

TEST_F(ScrollPaneTest, ScrollingIsClampedAndTheBarsFollowTheContent) {
  pane.barBorders = 0;
  pane.SetScrollDirections(12);  // viewport 284 x 384
  pane.SetContentSize(100, 200);
  // The limit is content size less viewport, which would be negative here, so it is held at 0 and
  // every request ends at the origin.
  for (Point asked : {Point{50, 50}, Point{-50, -50}, Point{1000, 1000}}) {
    pane.SetScrollOffset(asked.x, asked.y);
    EXPECT_EQ(pane.ScrollOffset(), (Point{0, 0})) << "content smaller than the viewport";
  }
  EXPECT_EQ(pane.VerticalBar().Page(), pane.VerticalBar().Span());

  pane.SetContentSize(1000, 2000);
  struct Case {
    Point asked, offset;
  };
  // The largest offset is 1000 - 284 = 716 across and 2000 - 384 = 1616 down. The last case leaves
  // the pane there, which the shrinking below relies on.
  const Case cases[] = {{{100, 200}, {100, 200}}, {{-5, -5}, {0, 0}}, {{5000, 5000}, {1000 - 284, 2000 - 384}}};
  for (const Case& c : cases) {
    pane.SetScrollOffset(c.asked.x, c.asked.y);
    EXPECT_EQ(pane.ScrollOffset(), c.offset);
    EXPECT_EQ(pane.Content().RectRef().Origin(), (Point{-c.offset.x, -c.offset.y}));
    EXPECT_EQ(pane.HorizontalBar().Position(), c.offset.x);
    EXPECT_EQ(pane.VerticalBar().Position(), c.offset.y);
    EXPECT_EQ(pane.VerticalBar().Page(), 384);
  }
  // Shrinking the content re-applies the position.
  pane.SetContentSize(500, 500);
  EXPECT_EQ(pane.ScrollOffset(), (Point{500 - 284, 500 - 384}));
  // A bar step scrolls the content, and the bar's event stops at the pane.
  pane.SetScrollOffset(0, 0);
  pane.VerticalBar().SetPosition(40);
  WidgetEvent moved = PaneEvent(kEventScrollChanged, 0, 0);
  // data1 carries the address of the bar that moved. The event is sent from the bar, so it passes
  // the pane before it could reach the root.
  moved.data1 = reinterpret_cast<std::uintptr_t>(&pane.VerticalBar());
  EXPECT_TRUE(pane.VerticalBar().SendEvent(moved));
  EXPECT_EQ(pane.ScrollOffset(), (Point{0, 40}));
  EXPECT_EQ(tree.root.scrollEvents, 0);
}

TEST_F(ScrollPaneTest, OneWheelNotchScrollsAnEighthOfTheViewport) {
  pane.SetRect({0, 0, 300, 416});
  pane.barBorders = 0;
  pane.SetScrollDirections(12);  // viewport 284 x 400
  pane.SetContentSize(2000, 2000);
  pane.SetScrollOffset(500, 500);
  struct Case {
    std::uint32_t code, flags;
    double notches;
    Point offset;
  };
  // Each case starts from the offset the one before left. A notch is 400 / 8 = 50 down or up, and
  // half a notch 25. A positive turn lowers the vertical offset but, with Alt, raises the
  // horizontal one.
  const Case cases[] = {
      {kEventWheel, 0, 1, {500, 450}},           // away from the user: toward the top
      {kEventWheel, 0, -2, {500, 550}},
      {kEventWheel, 0, 0.5, {500, 525}},
      {kEventWheel, kEventAlt, 1, {535, 525}},   // Alt: sideways, 284 / 8 = 35
      {kEventWheel, 0, 1, {535, 475}},
  };
  for (const Case& c : cases) {
    WidgetEvent e = PaneEvent(c.code, 0, 0, c.flags, c.notches);
    EXPECT_TRUE(pane.OnWheel(e));
    EXPECT_EQ(pane.ScrollOffset(), c.offset) << c.notches;
  }
  // A sideways wheel needs no Alt: two notches add 2 * 35 to 535.
  WidgetEvent tilt = PaneEvent(kEventWheel, 0, 0, 0, 2);
  EXPECT_TRUE(pane.OnHWheel(tilt));
  EXPECT_EQ(pane.ScrollOffset(), (Point{605, 475}));
  // Without vertical scrolling the wheel goes on to the parents.
  pane.SetScrollDirections(8);
  WidgetEvent plain = PaneEvent(kEventWheel, 0, 0, 0, 1);
  EXPECT_FALSE(pane.OnWheel(plain));
  // A viewport under 8 pixels still moves a pixel a notch.
  pane.SetScrollDirections(4);
  pane.SetRect({0, 0, 300, 5});
  pane.SetContentSize(10, 100);
  pane.SetScrollOffset(0, 50);
  // 5 / 8 would be 0 in whole pixels; the minimum of 1 makes three notches move 50 to 47.
  WidgetEvent small = PaneEvent(kEventWheel, 0, 0, 0, 3);
  pane.OnWheel(small);
  EXPECT_EQ(pane.ScrollOffset(), (Point{0, 47}));
}

TEST_F(ScrollPaneTest, TouchPressesAndPansSwapTheBarsForIndicators) {
  pane.SetScrollDirections(4);
  pane.SetContentSize(200, 2000);
  int flips = 0;
  struct FlipCounter : Signal {
    explicit FlipCounter(int& n) : count(n) {}
    void Notify() override { ++count; }
    int& count;
  } counter(flips);
  // The count is read right after each call and nothing here delivers a queue, so the counter must
  // be notified at once.
  counter.SetPriority(Signal::kImmediate);
  counter.ConnectTo(pane.TouchModeChanged());

  WidgetEvent touch = PaneEvent(kEventLeftButton, 5, 5, kEventFromTouch);
  pane.OnMouseButton(touch);
  EXPECT_TRUE(pane.IsTouchMode());
  EXPECT_EQ(pane.VerticalBar().Parent(), nullptr);
  // The hidden bar gives its space back: the view is as wide as the pane.
  EXPECT_EQ(pane.Viewport().RectRef().width, 300);
  EXPECT_EQ(flips, 1);
  pane.SetScrollOffset(0, 400);
  Rect indicator;
  EXPECT_TRUE(pane.VerticalIndicator(indicator));
  EXPECT_TRUE(pane.IsFading()) << "a scroll in touch mode shows the indicators";

  WidgetEvent wheel = PaneEvent(kEventWheel, 0, 0, 0, 1);
  pane.OnWheel(wheel);
  EXPECT_FALSE(pane.IsTouchMode()) << "a wheel turn leaves touch mode";
  EXPECT_NE(pane.VerticalBar().Parent(), nullptr);
  EXPECT_FALSE(pane.VerticalIndicator(indicator)) << "with the bar the indicator is cleared";
  EXPECT_EQ(flips, 2);
  WidgetEvent mouse = PaneEvent(kEventLeftButton, 5, 5);
  pane.OnMouseButton(mouse);
  EXPECT_EQ(flips, 2) << "a mouse press in mouse mode changes nothing";
}

TEST_F(ScrollPaneTest, APanFollowsTheFingerOnlyBeyondTwentyPixelsAlongAnEnabledAxis) {
  pane.SetScrollDirections(4);
  pane.SetContentSize(200, 2000);
  pane.SetScrollOffset(0, 500);
  ASSERT_TRUE(Pan(100, 100, kEventGestureBegins));
  EXPECT_TRUE(pane.IsTouchMode());
  EXPECT_EQ(Widget::Captured(), &pane);
  EXPECT_TRUE(Pan(100, 115));
  EXPECT_EQ(pane.ScrollOffset(), (Point{0, 500})) << "15 pixels scroll nothing";
  EXPECT_TRUE(Pan(130, 120));
  EXPECT_EQ(pane.ScrollOffset(), (Point{0, 500})) << "mostly sideways: a vertical pane waits";
  // 21 pixels down exceed the threshold and nothing moves sideways, so the pan is decided. The
  // offset is the one at the gesture's start less the whole movement, 500 - 21, with the 20 pixels
  // of waiting included.
  EXPECT_TRUE(Pan(100, 121));
  EXPECT_EQ(pane.ScrollOffset(), (Point{0, 479})) << "the content jumps to the finger";
  // Only 10 pixels from the start, under the threshold, yet it scrolls to 500 + 10.
  EXPECT_TRUE(Pan(100, 90));
  EXPECT_EQ(pane.ScrollOffset(), (Point{0, 510})) << "decided once, it follows every move";
  // Another gesture's events are not this pan's.
  input.gestures = 7;
  EXPECT_FALSE(Pan(100, 300));
  input.gestures = 1;
  // The release still scrolls to its own position, 500 + 20, before the capture is let go.
  EXPECT_TRUE(Pan(100, 80, kEventReleased));
  EXPECT_EQ(pane.ScrollOffset(), (Point{0, 520}));
  EXPECT_EQ(Widget::Captured(), nullptr);
  EXPECT_FALSE(Pan(100, 300)) << "the gesture is forgotten at its end";

  // An undecided pan that ends only lets the capture go.
  ASSERT_TRUE(Pan(0, 0, kEventGestureBegins));
  EXPECT_TRUE(Pan(0, 10, kEventReleased));
  EXPECT_EQ(Widget::Captured(), nullptr);
  EXPECT_EQ(pane.ScrollOffset(), (Point{0, 520}));

  struct Case {
    std::uint32_t directions;
    Point move;
    bool scrolls;
  };
  // The larger part of the movement picks the axis, and that axis must be enabled and moved by
  // more than 20: {25, 21} is sideways for a vertical pane, and {20, 20} falls short on both.
  const Case cases[] = {
      {4, {0, 21}, true},   {4, {25, 21}, false},  {4, {0, -21}, true},
      {8, {21, 0}, true},   {8, {21, 22}, false},  {12, {21, 0}, true},
      {12, {0, 21}, true},  {12, {20, 20}, false}, {0, {50, 50}, false},
  };
  pane.SetContentSize(2000, 2000);
  for (const Case& c : cases) {
    pane.SetScrollDirections(c.directions);
    pane.SetScrollOffset(500, 500);
    // Read back instead of taken as 500, so the comparison holds whatever the pane makes of an
    // axis that is switched off.
    const Point before = pane.ScrollOffset();
    Pan(200, 200, kEventGestureBegins);
    Pan(200 + c.move.x, 200 + c.move.y);
    EXPECT_EQ(pane.ScrollOffset() != before, c.scrolls) << c.directions << ": " << c.move.x << "," << c.move.y;
    // The release ends the pan, so the next case starts undecided.
    Pan(200, 200, kEventReleased);
  }
  WidgetEvent zoom = PaneEvent(kEventZoom, 0, 0);
  EXPECT_TRUE(pane.OnGesture(zoom)) << "zooms are swallowed";
  WidgetEvent rotate = PaneEvent(kEventRotate, 0, 0);
  EXPECT_FALSE(pane.OnGesture(rotate));
}

TEST_F(ScrollPaneTest, TheMetricsBroadcastLaysThePaneOutAgainAndGoesOn) {
  pane.barBorders = 0;
  pane.SetScrollDirections(4);
  // Changing the source tells the pane nothing; the event below makes it ask for the thickness
  // again. It returns false so that the broadcast can reach other widgets too.
  input.thickness = 24;
  WidgetEvent metrics = PaneEvent(kEventMetricsChanged, 0, 0);
  EXPECT_FALSE(pane.HandleEvent(metrics));
  EXPECT_EQ(pane.Viewport().RectRef().width, 300 - 24);
}
