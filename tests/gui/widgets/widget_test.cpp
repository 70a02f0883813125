#include "gui/widgets/widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "gui/painter/painter.h"
#include "tests/gui/widgets/widget_fixtures.h"

namespace {

using Log = std::vector<std::string>;

// root (10,20 200x100) holds a (30,10 50x40) and, on top, c (100,0 50x50);
// a holds b (40,30 30x30), which reaches beyond a.
class WidgetTree : public ::testing::Test {
 protected:
  WidgetTree() {
    window.log = &log;
    root.AttachToWindow(&window);
    a.SetParent(&root);
    b.SetParent(&a);
    c.SetParent(&root);
    log.clear();
    window.invalidated.clear();
    window.rehovers = 0;
  }
  ~WidgetTree() override {
    if (Widget::Captured() != nullptr) Widget::Captured()->ReleaseCapture();
  }

  Log log;
  FakeWindow window;
  LoggingWidget root{"root", log, {10, 20, 200, 100}};
  LoggingWidget a{"a", log, {30, 10, 50, 40}};
  LoggingWidget b{"b", log, {40, 30, 30, 30}};
  LoggingWidget c{"c", log, {100, 0, 50, 50}};
};

TEST_F(WidgetTree, InvalidationIsClippedAtEveryAncestorAndLandsInClientCoordinates) {
  struct Case {
    const char* what;
    Widget* widget;
    Rect rect;
    std::optional<Rect> client;
  };
  LoggingWidget hidden{"hidden", log, {0, 0, 20, 20}};
  hidden.SetVisible(false);
  hidden.SetParent(&root);
  const Case cases[] = {
      {"inside", &b, {2, 3, 4, 5}, Rect{82, 63, 4, 5}},
      {"cut by the parent", &b, {0, 0, 30, 30}, Rect{80, 60, 10, 10}},
      {"whole widget", &c, {0, 0, 50, 50}, Rect{110, 20, 50, 50}},
      {"beyond the parent", &b, {15, 15, 5, 5}, std::nullopt},
      {"empty", &a, {5, 5, 0, 3}, std::nullopt},
      {"hidden widget", &hidden, {0, 0, 5, 5}, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    window.invalidated.clear();
    k.widget->Invalidate(k.rect);
    if (k.client) {
      ASSERT_EQ(window.invalidated.size(), 1u);
      EXPECT_EQ(window.invalidated[0], *k.client);
    } else {
      EXPECT_TRUE(window.invalidated.empty());
    }
  }
}

TEST_F(WidgetTree, GeometryChangesRepaintOldAndNewAreasAndReportSizesOnlyWhenAsked) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<Rect> invalidated;
    Log calls;
  };
  const Case cases[] = {
      {"same rect", [&] { c.SetRect({100, 0, 50, 50}); }, {}, {}},
      {"move by SetRect", [&] { c.SetRect({120, 10, 50, 50}); }, {{110, 20, 70, 60}}, {"c:resized"}},
      {"move by SetPosition", [&] { c.SetPosition(100, 10); }, {{110, 30, 70, 50}}, {}},
      {"grow", [&] { c.SetSize(60, 60); }, {{110, 30, 60, 60}}, {"c:resized"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    log.clear();
    window.invalidated.clear();
    k.change();
    EXPECT_EQ(window.invalidated, k.invalidated);
    EXPECT_EQ(log, k.calls);
  }
  EXPECT_EQ(c.AbsolutePosition(), (Point{110, 30}));

  // A widget of width 0 moved invalidates nothing.
  LoggingWidget flat{"flat", log, {0, 0, 0, 10}};
  flat.SetParent(&root);
  window.invalidated.clear();
  flat.SetPosition(5, 5);
  EXPECT_TRUE(window.invalidated.empty());
}

TEST_F(WidgetTree, AbsolutePositionsFollowTheParentChain) {
  EXPECT_EQ(b.AbsolutePosition(), (Point{80, 60}));
  a.SetPosition(0, 0);
  EXPECT_EQ(b.AbsolutePosition(), (Point{50, 50}));
  b.SetParent(&c);
  EXPECT_EQ(b.AbsolutePosition(), (Point{150, 50}));
  EXPECT_EQ(a.ChildCount(), 0);
  EXPECT_EQ(c.ChildCount(), 1);
}

TEST_F(WidgetTree, PaintTreeGoesParentFirstAndSkipsHiddenAndUnclippedChildren) {
  Painter painter;
  root.PaintTree(painter, {0, 0, 200, 100});
  EXPECT_EQ(log, (Log{"root:paint(0,0,200,100)", "a:paint(0,0,50,40)", "b:paint(0,0,10,10)", "b:over",
                      "a:over", "c:paint(0,0,50,50)", "c:over", "root:over"}));

  log.clear();
  c.SetVisible(false);
  log.clear();
  root.PaintTree(painter, {75, 45, 10, 10});  // touches b only, through a
  EXPECT_EQ(log, (Log{"root:paint(75,45,10,10)", "a:paint(45,35,5,5)", "b:paint(5,5,5,5)", "b:over", "a:over",
                      "root:over"}));
  EXPECT_EQ(painter.WidgetRect(), (Rect{10, 20, 200, 100}));
}

TEST_F(WidgetTree, ShownStateFollowsVisibilityParentsAndWindow) {
  c.SetVisible(false);
  EXPECT_EQ(log, Log{"c:hidden"});
  EXPECT_FALSE(c.IsShown());
  log.clear();
  root.SetShown(false);
  EXPECT_EQ(log, (Log{"root:hidden", "a:hidden", "b:hidden"}));  // c was hidden already
  log.clear();
  root.SetShown(true);
  EXPECT_EQ(log, (Log{"root:shown", "a:shown", "b:shown"}));
  EXPECT_FALSE(c.IsShown());

  // A root of a window that is not shown stays hidden.
  FakeWindow hiddenWindow;
  hiddenWindow.shown = false;
  LoggingWidget other{"other", log};
  other.AttachToWindow(&hiddenWindow);
  EXPECT_FALSE(other.IsShown());
}

TEST_F(WidgetTree, EventsRouteByTheirThreeCodeBits) {
  c.SetVisible(false);  // c's subtree: c1 under c
  LoggingWidget c1{"c1", log, {1, 1, 5, 5}};
  c1.SetParent(&c);
  b.takesEvent = 0;
  struct Case {
    const char* what;
    Widget* from;
    std::uint32_t code;
    Widget* taker;
    Log visited;
  };
  const Case cases[] = {
      {"bubbles to the top", &b, 0x80000013, nullptr, {"b:event@0", "a:event@40", "root:event@70"}},
      {"bubbling from a hidden widget goes on", &c1, 0x8000001B, nullptr, {"c1:event@0", "c:event@1", "root:event@101"}},
      {"bubbling shown-only stops at a hidden parent", &c1, 0xA0000021, nullptr, {"c1:event@0"}},
      {"the first taker ends bubbling", &b, 0x80000013, &a, {"b:event@0", "a:event@40"}},
      {"broadcast reaches hidden widgets depth first", &root, 0x4000001C, nullptr,
       {"root:event@0", "a:event@0", "b:event@0", "c:event@0", "c1:event@0"}},
      {"shown-only broadcast skips hidden children", &root, 0x60000021, nullptr,
       {"root:event@0", "a:event@0", "b:event@0"}},
      {"the first taker ends a broadcast", &root, 0x4000001C, &b, {"root:event@0", "a:event@0", "b:event@0"}},
      {"bubbling events never go down", &a, 0xC0000021, nullptr, {"a:event@0", "root:event@30"}},
      {"plain events stay with the receiver", &a, 0x00000021, nullptr, {"a:event@0"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (LoggingWidget* w : {&root, &a, &b, &c, &c1}) w->takesEvent = w == k.taker ? k.code : 0;
    log.clear();
    WidgetEvent event;
    event.code = k.code;
    EXPECT_EQ(k.from->SendEvent(event), k.taker != nullptr);
    EXPECT_EQ(log, k.visited);
  }
}

TEST_F(WidgetTree, MouseButtonsReachTheirSlotAndDoubleClicksTheDownSlot) {
  struct Case {
    std::uint32_t code, flags;
    const char* slot;  // null: no slot
  };
  const Case cases[] = {
      {kEventLeftButton, 0, "b:leftdown"},
      {kEventLeftButton, kEventDoubleClick, "b:leftdown+double"},
      {kEventLeftButton, kEventReleased, "b:leftup"},
      {kEventRightButton, 0, "b:rightdown"},
      {kEventX2Button, kEventReleased, "b:x2up"},
      {kEventMouseMove, 0, nullptr},
  };
  for (const Case& k : cases) {
    log.clear();
    WidgetEvent event{k.code, k.flags};
    b.OnMouseButton(event);
    EXPECT_EQ(log, k.slot ? Log{k.slot} : Log{});
  }
}

TEST_F(WidgetTree, FocusRunsDownTheChainAndIsToldDeepestFirst) {
  root.SetChainFocused(true);
  EXPECT_EQ(log, Log{"root:focus"});
  log.clear();
  b.SetFocus();
  EXPECT_EQ(log, (Log{"b:focus", "a:focus", "root:focus"}));
  EXPECT_TRUE(a.IsFocused() && b.IsFocused());

  log.clear();
  c.SetFocus();  // the old chain below root goes first
  EXPECT_EQ(log, (Log{"b:unfocus", "a:unfocus", "c:focus"}));
  EXPECT_FALSE(a.IsFocused());
  EXPECT_EQ(root.FocusChild(), &c);

  // a remembers the path to b while unfocused; focusing a's path follows it.
  log.clear();
  a.SetFocusChild(&b);
  EXPECT_TRUE(log.empty());
  root.SetFocusChild(&a);
  EXPECT_EQ(log, (Log{"c:unfocus", "b:focus", "a:focus"}));

  // Focusing a widget that is already focused ends the chain there.
  log.clear();
  a.SetFocus();
  EXPECT_EQ(log, (Log{"b:unfocus", "a:focus"}));
  EXPECT_EQ(a.FocusChild(), nullptr);

  // Detaching the focus child of a focused parent: the parent is told it is
  // the end of the chain, the detached widget hears nothing.
  b.SetFocus();
  log.clear();
  b.Detach();
  EXPECT_EQ(log, (Log{"b:hidden", "a:focus"}));
  EXPECT_FALSE(b.IsFocused());
  EXPECT_TRUE(a.IsFocused());
}

TEST_F(WidgetTree, FocusWithoutAFocusedAncestorAsksTheWindowForTheSystemFocus) {
  b.SetFocus();
  EXPECT_EQ(window.systemFocusRequests, 1);
  EXPECT_TRUE(log.empty());
  // The path is set: the window's focus handler focuses it from the root.
  root.SetChainFocused(true);
  EXPECT_EQ(log, (Log{"b:focus", "a:focus", "root:focus"}));
}

TEST_F(WidgetTree, OneCaptureAtATimeAndDetachingTheHolderEndsItFirst) {
  a.SetCapture();
  b.SetCapture();
  EXPECT_EQ(Widget::Captured(), &b);
  EXPECT_EQ(log, Log{"a:lost"});
  EXPECT_EQ(window.captures, 2);
  log.clear();
  a.ReleaseCapture();  // not the holder: nothing
  EXPECT_TRUE(log.empty());
  b.Detach();
  EXPECT_EQ(log, (Log{"b:lost", "b:hidden"}));
  EXPECT_EQ(Widget::Captured(), nullptr);
  EXPECT_EQ(window.releases, 1);
  // A detached widget has no window: it cannot take the capture.
  b.SetCapture();
  EXPECT_EQ(Widget::Captured(), nullptr);
}

TEST_F(WidgetTree, CommandsGoUpTheParentsThenToTheWindowThenTheApplication) {
  a.takesCommand = 7;
  EXPECT_TRUE(b.RouteCommand(7));
  EXPECT_EQ(log, (Log{"b:command", "a:command"}));
  log.clear();
  window.handledCommand = 8;
  EXPECT_TRUE(b.RouteCommand(8));
  EXPECT_EQ(log, (Log{"b:command", "a:command", "root:command", "window:8"}));
  log.clear();
  EXPECT_FALSE(b.RouteCommand(9));  // the stand-in application declines
  EXPECT_EQ(log.back(), "window:9");
}

TEST_F(WidgetTree, DestroyingAWidgetDetachesItsChildrenButKeepsThemAlive) {
  {
    LoggingWidget middle{"middle", log, {0, 0, 50, 50}};
    middle.SetParent(&root);
    b.SetParent(&middle);
    log.clear();
  }
  EXPECT_EQ(b.Parent(), nullptr);
  EXPECT_EQ(b.Window(), nullptr);
  EXPECT_FALSE(b.IsShown());
  EXPECT_EQ(root.ChildCount(), 2);
}

TEST_F(WidgetTree, PointerHelpersUseTheWindowsCursorAndTheWidgetsRectangle) {
  window.cursor = {85, 65};
  window.modifiers = kEventShift | kEventLeftHeld;
  b.SendMouseMoveAtCursor();
  EXPECT_EQ(log, (Log{"b:move@5,5", "a:move@45,35", "root:move@75,45"}));
  b.DiscardPendingClicks();
  EXPECT_EQ(window.discarded, (std::vector<Rect>{{80, 60, 30, 30}}));
}

TEST(WidgetDrag, ThresholdIsTheSystemDragRectangleAroundTheOrigin) {
  Widget widget;
  Widget::SetDragRectangle({5, 4});  // halves 2 and 2, both ends inside
  Widget::SetDragOrigin({100, 50});
  struct Case {
    Point point;
    bool beyond;
  };
  const Case cases[] = {{{100, 50}, false}, {{102, 52}, false}, {{98, 48}, false},
                        {{103, 50}, true},  {{100, 47}, true},  {{97, 53}, true}};
  for (const Case& k : cases) EXPECT_EQ(widget.IsBeyondDragThreshold(k.point), k.beyond) << k.point.x << "," << k.point.y;
  Widget::SetDragRectangle({4, 4});
}

}  // namespace
