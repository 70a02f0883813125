// The hover chain, keys along the focus chain, animations and key flags.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"
#include "gui/widgets/widget_tree_input.h"
#include "gui/widgets/window_application.h"
#include "gui/windows/key_flags.h"
#include "tests/gui/widgets/widget_fixtures.h"

namespace {

using Log = std::vector<std::string>;

// root (0,0 100x100) holds p (10,10 50x50) and, on top, r (50,50 40x40);
// p holds q (5,5 20x20), which tracks hover.
class HoverTree : public ::testing::Test {
 protected:
  HoverTree() {
    root.AttachToWindow(&window);
    p.SetParent(&root);
    q.SetParent(&p);
    r.SetParent(&root);
    q.tracksHover = true;
    log.clear();
  }
  ~HoverTree() override { Widget::SetHovered(nullptr); }

  // The slots called, without the hover events bubbling through the tree.
  Log Calls() {
    Log calls;
    std::copy_if(log.begin(), log.end(), std::back_inserter(calls),
                 [](const std::string& s) { return s.find(":event@") == std::string::npos; });
    log.clear();
    return calls;
  }

  Log log;
  FakeWindow window;
  LoggingWidget root{"root", log, {0, 0, 100, 100}};
  LoggingWidget p{"p", log, {10, 10, 50, 50}};
  LoggingWidget q{"q", log, {5, 5, 20, 20}};
  LoggingWidget r{"r", log, {50, 50, 40, 40}};
};

TEST_F(HoverTree, WidgetAtEntersFromTheRootAndLeavesFromTheDeepest) {
  struct Step {
    Point point;
    Widget* found;
    Log calls;
  };
  const Step steps[] = {
      {{20, 20}, &q, {"root:enter", "p:enter", "q:enter", "q:hover"}},
      {{22, 21}, &q, {}},
      {{55, 55}, &r, {"q:unhover", "q:leave", "p:leave", "r:enter"}},  // r lies on top of p
      {{12, 12}, &p, {"r:leave", "p:enter"}},
      {{-1, -1}, nullptr, {"p:leave", "root:leave"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.point.x << "," << s.point.y);
    EXPECT_EQ(WidgetAt(&root, s.point), s.found);
    EXPECT_EQ(Widget::Hovered(), s.found);
    EXPECT_EQ(Calls(), s.calls);
  }
  EXPECT_EQ(root.HoverChild(), nullptr);
}

TEST_F(HoverTree, TheCapturedWidgetIsFoundEverywhereAndHiddenRootsNowhere) {
  q.SetCapture();
  EXPECT_EQ(WidgetAt(&root, {95, 95}), &q);
  EXPECT_EQ(Widget::Hovered(), &q);
  q.ReleaseCapture();
  Calls();
  r.SetVisible(false);
  EXPECT_EQ(WidgetAt(&root, {70, 70}), &root);  // hidden children are not hit
  root.SetShown(false);
  EXPECT_EQ(WidgetAt(&root, {20, 20}), nullptr);
  EXPECT_EQ(Widget::Hovered(), nullptr);
}

TEST_F(HoverTree, DetachingTheHoverChainLeavesItWithoutLeaveCalls) {
  WidgetAt(&root, {20, 20});
  Calls();
  p.Detach();
  EXPECT_EQ(Calls(), (Log{"p:hidden", "q:unhover", "q:hidden", "q:unhover"}));
  EXPECT_EQ(Widget::Hovered(), nullptr);
  EXPECT_EQ(root.HoverChild(), nullptr);
  EXPECT_EQ(window.rehovers, 1);
}

TEST_F(HoverTree, KeysGoToTheDeepestFocusedWidgetAndThenUp) {
  root.SetChainFocused(true);
  q.SetFocus();
  log.clear();
  p.takesKey = 65;
  EXPECT_TRUE(OfferKeyToFocusChain(&root, 65, 0));
  EXPECT_EQ(log, (Log{"q:key65", "p:key65"}));
  log.clear();
  EXPECT_FALSE(OfferKeyToFocusChain(&root, 66, 0));
  EXPECT_EQ(log, (Log{"q:key66", "p:key66", "root:key66"}));
  EXPECT_EQ(DeepestFocused(&root), &q);
}

// An application with a clock the test sets and a heartbeat it beats.
struct ClockApplication : WindowApplication {
  ClockApplication() { SetCurrentWindowApplication(this); }
  ~ClockApplication() override { SetCurrentWindowApplication(nullptr); }
  Signal* TickSignal() override { return &tick; }
  std::uint32_t NowMs() override { return now; }
  void Beat(std::uint32_t at) {
    now = at;
    tick.Emit();
    SignalQueue::DeliverPending();
  }

  std::uint32_t now = 0;
  Signal tick;
};

int endsSeen = 0;
void CountEnd(void*) { ++endsSeen; }

TEST(WidgetAnimation, StepsFollowTheElapsedShareOfTheDurationAndEndOnTheTarget) {
  struct Beat {
    std::uint32_t at;
    Rect rect;
  };
  struct Case {
    const char* what;
    std::uint32_t start;
    int duration;
    std::vector<Beat> beats;  // the first is the step the start posts
  };
  const Rect from{0, 0, 100, 50};
  const Rect target{100, 20, 50, 50};
  const Case cases[] = {
      {"200 ms", 1000, 200, {{1000, {12, 2, 94, 50}}, {1075, {50, 10, 75, 50}}, {1300, target}}},
      {"across the clock's wrap", 0xFFFFFFF0u, 200, {{0xFFFFFFF0u, {12, 2, 94, 50}}, {59, {50, 10, 75, 50}}, {500, target}}},
      {"0 ms lands at once", 1000, 0, {{1000, target}}},
      {"a negative duration too", 1000, -5, {{1000, target}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ClockApplication app;
    Widget widget;
    widget.SetRect(from);
    app.now = k.start;
    widget.AnimateRect(target, k.duration);
    SignalCallback endListener(nullptr, &CountEnd);
    ASSERT_NE(widget.AnimationEndSignal(), nullptr);
    endListener.ConnectTo(*widget.AnimationEndSignal());
    endsSeen = 0;
    for (std::size_t i = 0; i < k.beats.size(); ++i) {
      if (i == 0) {
        app.now = k.beats[i].at;
        SignalQueue::DeliverPending();
      } else {
        app.Beat(k.beats[i].at);
      }
      EXPECT_EQ(widget.GetRect(), k.beats[i].rect) << "beat " << i;
    }
    EXPECT_FALSE(widget.IsAnimating());
    EXPECT_EQ(endsSeen, 1);
    app.Beat(app.now + 1000);  // nothing listens any more
    EXPECT_EQ(widget.GetRect(), target);
  }
}

TEST(WidgetAnimation, TheCurrentRectStartsNothingAndANewTargetRestartsFromWhereItIs) {
  ClockApplication app;
  Widget widget;
  widget.SetRect({0, 0, 10, 10});
  widget.AnimateRect({0, 0, 10, 10}, 100);
  EXPECT_FALSE(widget.IsAnimating());

  app.now = 100;
  widget.AnimateRect({100, 0, 10, 10}, 100);
  app.Beat(150);  // elapsed 75
  EXPECT_EQ(widget.GetRect(), (Rect{75, 0, 10, 10}));
  widget.AnimateRect({75, 100, 10, 10}, 50);
  SignalQueue::DeliverPending();  // elapsed 25 of 50 from (75, 0)
  EXPECT_EQ(widget.GetRect(), (Rect{75, 50, 10, 10}));
  app.Beat(200);
  EXPECT_EQ(widget.GetRect(), (Rect{75, 100, 10, 10}));
  EXPECT_FALSE(widget.IsAnimating());
}

TEST(KeyFlags, KeystrokeBitsModifiersAndKeypadKeys) {
  struct Case {
    int key;
    unsigned keystroke;
    bool shift, ctrl;
    int flags;
  };
  const Case cases[] = {
      {0x41, 0, false, false, 0},
      {0x41, 0, true, false, kKeyShift},
      {0x41, 0, false, true, kKeyCtrl},
      {0x41, 0x2000, false, false, kKeyAlt},
      {0x41, 0x4000, false, false, kKeyRepeat},
      {0x41, 0xC000, false, false, kKeyReleased},  // a release is never a repeat
      {0x65, 0, false, false, kKeyKeypad},         // keypad 5
      {0x6F, 0x100, false, false, kKeyKeypad},     // keypad divide
      {0x0D, 0x100, false, false, kKeyKeypad},     // keypad Enter
      {0x0D, 0, false, false, 0},
      {0x24, 0, false, false, kKeyKeypad},  // Home of the keypad
      {0x24, 0x100, false, false, 0},       // the separate Home key
      {0x2E, 0, false, false, kKeyKeypad},
      {0x0C, 0, false, false, kKeyKeypad},
      {0x2E, 0x100, true, true, kKeyShift | kKeyCtrl},
  };
  for (const Case& k : cases)
    EXPECT_EQ(MakeKeyFlags(k.key, k.keystroke, k.shift, k.ctrl), k.flags) << std::hex << k.key << " " << k.keystroke;
}

}  // namespace
