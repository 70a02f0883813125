// The skinned scroll bars headless: range and face, held buttons that
// repeat after 700 ms and then every 70 ms, thumb dragging to the exact
// ends, the wheel, and the editors' bar with its hooks and spring.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/signals/signal_queue.h"
#include "gui/painter/painter.h"
#include "gui/scrolling/scroll_bar.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"

namespace {

// A horizontal face of thickness 12 whose track between the buttons is 212
// long, starting at x 16 (the face at 3, buttons 12 + 1 long before it).
constexpr Rect kBarFace{3, 3, 212 + 26, 12};
constexpr int kBarTrackStart = 16;
constexpr Point kFirstButtonPoint{8, 9};
constexpr Point kSecondButtonPoint{3 + 238 - 6, 9};

WidgetEvent BarMouse(std::uint32_t code, Point p, std::uint32_t flags = 0) {
  WidgetEvent e;
  e.code = code;
  e.flags = flags;
  e.x = p.x;
  e.y = p.y;
  return e;
}

WidgetEvent BarWheel(double notches) {
  WidgetEvent e;
  e.code = kEventWheel;
  e.data2 = notches;
  return e;
}

class ScrollBarBaseTest : public ::testing::Test {
 protected:
  ScrollBarBaseTest() {
    bar.SetParent(&tree.root);
    bar.SetRect(kBarFace);
  }

  bool Press(Point p, std::uint32_t flags = 0) {
    WidgetEvent e = BarMouse(kEventLeftButton, p, flags);
    return bar.OnLeftDown(e);
  }
  void Release(Point p = {}) {
    WidgetEvent e = BarMouse(kEventLeftButton, p, kEventReleased);
    bar.OnLeftUp(e);
  }
  void MoveTo(std::int32_t x) {
    WidgetEvent e = BarMouse(kEventMouseMove, {x, 9});
    bar.OnMouseMove(e);
  }
  Rect Thumb() { return bar.Skin()->ThumbRect(bar.Face(), bar.Span(), bar.Page(), bar.Position() - bar.Minimum()); }
  // Grabs the thumb at its middle; the distance to its start.
  std::int32_t GrabThumb() {
    const Rect thumb = Thumb();
    EXPECT_TRUE(Press({thumb.x + thumb.width / 2, 9}));
    EXPECT_EQ(bar.PressedPart(), kScrollThumb);
    return thumb.width / 2;
  }

  ScrollingTree tree;
  RecordedRepeatTimers timers;
  ScrollBarBase bar;
};

}  // namespace

TEST_F(ScrollBarBaseTest, RangeClampsPageAndPositionAndTheFaceSitsInsideTheShadowMargins) {
  struct Case {
    std::int64_t minimum, span, page, position;
    std::int64_t wantPage, wantMaximum, wantPosition;
  };
  const Case cases[] = {
      {0, 100, 150, 40, 100, 0, 0},     // the page is cut to the span
      {10, 100, 20, 500, 20, 90, 90},   // beyond the end
      {10, 100, 20, -5, 20, 90, 10},    // before the start
      {-50, 100, 0, 0, 0, 50, 0},       // negative minimum, empty page
      {0, 0, 0, 7, 0, 0, 0},            // nothing to scroll
      {0, -4, 3, 1, 0, 0, 0},           // a negative span counts as empty
  };
  for (const Case& c : cases) {
    bar.SetRange(c.minimum, c.span, c.page, c.position);
    EXPECT_EQ(bar.Page(), c.wantPage) << c.span << "/" << c.page;
    EXPECT_EQ(bar.Maximum(), c.wantMaximum) << c.span << "/" << c.page;
    EXPECT_EQ(bar.Position(), c.wantPosition) << c.span << "/" << c.page;
  }
  EXPECT_EQ(tree.root.scrollEvents, 0) << "owner changes are not announced";

  struct FaceCase {
    Rect face;
    Rect widget;
    bool skin;
  };
  const FaceCase faces[] = {
      {{10, 20, 100, 12}, {7, 17, 106, 19}, true},
      {{0, 0, 0, 0}, {-3, -3, 6, 7}, false},    // no thickness: no skin
      {{5, 5, 100, -2}, {2, 2, 106, 5}, false}, // a negative height too
      {{5, 5, 1, 1}, {2, 2, 7, 8}, true},       // one pixel is a thickness
  };
  for (const FaceCase& c : faces) {
    bar.SetRect(c.face);
    EXPECT_EQ(bar.RectRef(), c.widget);
    EXPECT_EQ(bar.Face(), (Rect{3, 3, c.face.width, c.face.height}));
    EXPECT_EQ(bar.Skin() != nullptr, c.skin) << c.face.width << "x" << c.face.height;
  }
  // Without a skin a press is taken and does nothing.
  bar.SetRect({0, 0, 0, 0});
  bar.SetRange(0, 100, 10, 50);
  EXPECT_TRUE(Press({3, 3}));
  EXPECT_EQ(bar.Position(), 50);
  EXPECT_EQ(Widget::Captured(), nullptr);
}

TEST_F(ScrollBarBaseTest, AHeldButtonRepeatsAfter700ThenEvery70MillisecondsUntilReleased) {
  bar.SetRange(0, 1000, 100, 500);
  bar.lineStep = 10;
  ASSERT_TRUE(Press(kFirstButtonPoint));
  EXPECT_EQ(bar.PressedPart(), kScrollFirstButton);
  EXPECT_EQ(bar.Position(), 490) << "one line at once";
  EXPECT_EQ(tree.root.scrollEvents, 1);
  EXPECT_EQ(tree.root.lastSource, reinterpret_cast<std::uintptr_t>(&bar));
  EXPECT_EQ(Widget::Captured(), &bar);
  ASSERT_EQ(timers.records.size(), 1u);
  EXPECT_EQ(timers.Last().starts, (std::vector<std::uint32_t>{700}));

  bar.OnRepeatTick();
  EXPECT_EQ(bar.Position(), 480);
  EXPECT_EQ(timers.Last().starts, (std::vector<std::uint32_t>{700, 70}));
  // The pointer leaving the button changes nothing: the repeat goes on.
  MoveTo(150);
  for (int i = 0; i < 3; ++i) bar.OnRepeatTick();
  EXPECT_EQ(bar.Position(), 450);
  EXPECT_EQ(timers.Last().starts, (std::vector<std::uint32_t>{700, 70})) << "70 ms is kept, not restarted";
  EXPECT_EQ(tree.root.scrollEvents, 5);

  Release();
  EXPECT_EQ(bar.PressedPart(), 0);
  EXPECT_TRUE(timers.Last().destroyed);
  EXPECT_EQ(Widget::Captured(), nullptr);
  bar.OnRepeatTick();
  EXPECT_EQ(bar.Position(), 450) << "a late tick after the release does nothing";

  // The second button, at the end: clamped, no event, but still repeating.
  bar.SetPosition(900);
  ASSERT_TRUE(Press(kSecondButtonPoint));
  EXPECT_EQ(bar.PressedPart(), kScrollSecondButton);
  EXPECT_EQ(bar.Position(), 900);
  bar.OnRepeatTick();
  EXPECT_EQ(tree.root.scrollEvents, 5);
  EXPECT_EQ(timers.records.size(), 2u);
  // Another widget taking the capture ends the press too.
  Widget other;
  other.SetParent(&tree.root);
  other.SetCapture();
  EXPECT_EQ(bar.PressedPart(), 0);
  EXPECT_TRUE(timers.Last().destroyed);
}

TEST_F(ScrollBarBaseTest, TrackPressesMoveAPageAndStayClampedAtTheEnds) {
  bar.SetRange(0, 1000, 100, 0);
  ASSERT_TRUE(Press({kBarTrackStart + 150, 9}));
  EXPECT_EQ(bar.PressedPart(), kScrollTrackAfter);
  EXPECT_EQ(bar.Position(), 100);
  bar.OnRepeatTick();
  EXPECT_EQ(bar.Position(), 200);
  Release();
  bar.SetPosition(0);
  const int before = tree.root.scrollEvents;
  ASSERT_TRUE(Press({kBarTrackStart + 1, 9}));
  EXPECT_EQ(bar.PressedPart(), kScrollThumb) << "the thumb is at the start";
  Release();
  bar.SetPosition(1000);
  EXPECT_EQ(bar.Position(), 900);
  ASSERT_TRUE(Press({kBarTrackStart + 1, 9}));
  EXPECT_EQ(bar.PressedPart(), kScrollTrackBefore);
  EXPECT_EQ(bar.Position(), 800);
  Release();
  bar.SetPosition(0);
  ASSERT_TRUE(Press({kBarTrackStart + 200, 9}));
  Release();
  bar.SetPosition(900);
  ASSERT_TRUE(Press({kBarTrackStart + 200, 9}));
  EXPECT_EQ(bar.PressedPart(), kScrollThumb);
  Release();
  EXPECT_EQ(tree.root.scrollEvents, before + 2);
}

TEST_F(ScrollBarBaseTest, ThumbDragsReachExactlyTheEndsAndFollowThePointerWithoutDrift) {
  struct Case {
    std::int64_t minimum, span, page;
  };
  const Case cases[] = {
      {0, 1000, 100},                 // more units than track pixels
      {-300, 100, 10},                // fewer units than pixels
      {0, 5, 2},                      // very few
      {7, 11, 10},                    // one unit beyond the page
      {0, std::int64_t{1} << 40, std::int64_t{1} << 20},  // beyond 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.span) + "/" + std::to_string(c.page));
    bar.SetRange(c.minimum, c.span, c.page, c.minimum);
    const std::int32_t grab = GrabThumb();
    const int events = tree.root.scrollEvents;
    MoveTo(kBarFace.Right() + 500);
    EXPECT_EQ(bar.Position(), bar.Maximum());
    EXPECT_EQ(tree.root.scrollEvents, events + 1);
    MoveTo(-500);
    EXPECT_EQ(bar.Position(), bar.Minimum());
    // The exact track end with the grab point: the maximum again.
    const std::int32_t thumbLength = Thumb().width;
    MoveTo(kBarTrackStart + 212 - thumbLength + grab);
    EXPECT_EQ(bar.Position(), bar.Maximum());
    // Every pixel of the way: the thumb never starts after the pointer
    // wants it, and never a whole step of thumb travel before it.
    std::int32_t previous = -1;
    for (std::int32_t s = 0; s <= 212 - thumbLength; ++s) {
      MoveTo(kBarTrackStart + s + grab);
      const std::int32_t start = Thumb().x - kBarTrackStart;
      EXPECT_LE(start, s);
      EXPECT_GE(start, previous) << "monotonic";
      previous = start;
      if (c.span - c.page > 212) {
        EXPECT_EQ(start, s) << "fine ranges follow every pixel";
      }
    }
    Release();
  }
}

TEST_F(ScrollBarBaseTest, TheWheelMovesLineStepsPerNotchTowardTheMinimumForPositiveTurns) {
  bar.SetRange(0, 100, 10, 50);
  bar.lineStep = 3;
  struct Case {
    double notches;
    std::int64_t position;
  };
  const Case cases[] = {{1, 47}, {-2, 53}, {0.5, 51}, {-100, 90}, {100, 0}};
  for (const Case& c : cases) {
    WidgetEvent e = BarWheel(c.notches);
    EXPECT_TRUE(bar.OnWheel(e));
    EXPECT_EQ(bar.Position(), c.position) << c.notches;
  }
  EXPECT_EQ(tree.root.scrollEvents, 5);
  WidgetEvent again = BarWheel(100);
  bar.OnWheel(again);
  EXPECT_EQ(tree.root.scrollEvents, 5) << "no event without a change";
  // Large positions step exactly.
  bar.SetRange(0, std::int64_t{1} << 40, 0, (std::int64_t{1} << 39) + 1);
  bar.lineStep = 1;
  WidgetEvent one = BarWheel(1);
  bar.OnWheel(one);
  EXPECT_EQ(bar.Position(), std::int64_t{1} << 39);
}

TEST_F(ScrollBarBaseTest, AThemeChangeOfTheBarColourFetchesANewSkin) {
  ThemePalette& palette = CurrentThemePalette();
  const ColorValue saved = palette.Get(ThemePalette::kButtonFace);
  palette.Set(ThemePalette::kButtonFace, 0x00102030);
  Painter painter;  // draws nothing without a surface
  bar.OnResized();
  ScrollBarSkin* first = bar.Skin();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->color, 0x00102030u);
  palette.Set(ThemePalette::kButtonFace, 0x00405060);
  bar.Paint(painter, bar.Face());
  ASSERT_NE(bar.Skin(), nullptr);
  EXPECT_EQ(bar.Skin()->color, 0x00405060u);
  palette.Set(ThemePalette::kButtonFace, saved);
}

namespace {

// Logs the hooks with the position each one saw.
class HookedScrollBar : public ScrollBar {
 public:
  void BeginChange() override {
    ScrollBar::BeginChange();
    log.push_back("begin@" + std::to_string(Position()));
  }
  void OnChanged() override { log.push_back("changed@" + std::to_string(Position())); }
  bool OnCtrlPress(WidgetEvent&) override {
    log.push_back("ctrl");
    return takeCtrl;
  }
  std::vector<std::string> log;
  bool takeCtrl = false;
};

class EditorScrollBarTest : public ::testing::Test {
 protected:
  EditorScrollBarTest() {
    bar.SetParent(&tree.root);
    bar.SetRect(kBarFace);
    bar.SetRange(0, 1000, 100, 500);
  }
  bool Press(Point p, std::uint32_t flags = 0) {
    WidgetEvent e = BarMouse(kEventLeftButton, p, flags);
    return bar.OnLeftDown(e);
  }
  Rect Thumb() { return bar.Skin()->ThumbRect(bar.Face(), bar.Span(), bar.Page(), bar.Position()); }

  ScrollingTree tree;
  RecordedRepeatTimers timers;
  SteppedScrollInput input;
  HookedScrollBar bar;
};

}  // namespace

TEST_F(EditorScrollBarTest, TrackClicksMoveOneLineAndEveryStepRunsInsideTheHooks) {
  bar.lineStep = 5;
  ASSERT_TRUE(Press({kBarTrackStart + 200, 9}));
  EXPECT_EQ(bar.PressedPart(), kScrollTrackAfter);
  EXPECT_EQ(bar.Position(), 505) << "one line, not a page";
  EXPECT_EQ(bar.log, (std::vector<std::string>{"begin@500", "changed@505"}));
  WidgetEvent wheel = BarWheel(2);
  bar.OnWheel(wheel);
  EXPECT_EQ(bar.Position(), 503) << "notches themselves, not times the line step";
  // A step that cannot move runs no hook.
  bar.SetPosition(0);
  bar.log.clear();
  bar.LineUp();
  EXPECT_TRUE(bar.log.empty());
}

TEST_F(EditorScrollBarTest, WithReturnToZeroEveryChangeEndsAtZeroAfterTheHookSawTheMove) {
  bar.returnToZero = true;
  bar.SetRange(-500, 1000, 100, 0);
  bar.lineStep = 10;
  bar.LineDown();
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_EQ(bar.log, (std::vector<std::string>{"begin@0", "changed@10"}));
  bar.log.clear();
  WidgetEvent wheel = BarWheel(-3);
  bar.OnWheel(wheel);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_EQ(bar.log, (std::vector<std::string>{"begin@0", "changed@3"}));
  // A thumb drag springs back on release.
  const Rect thumb = bar.Skin()->ThumbRect(bar.Face(), bar.Span(), bar.Page(), 500);
  ASSERT_TRUE(Press({thumb.x + thumb.width / 2, 9}));
  ASSERT_EQ(bar.PressedPart(), kScrollThumb);
  WidgetEvent move = BarMouse(kEventMouseMove, {thumb.x + thumb.width / 2 + 40, 9});
  bar.OnMouseMove(move);
  EXPECT_GT(bar.Position(), 0);
  WidgetEvent up = BarMouse(kEventLeftButton, {}, kEventReleased);
  bar.OnLeftUp(up);
  EXPECT_EQ(bar.Position(), 0);
}

TEST_F(EditorScrollBarTest, TheRightButtonCancelsAThumbDragWithoutAContextMenu) {
  const Rect thumb = Thumb();
  ASSERT_TRUE(Press({thumb.x + 2, 9}));
  WidgetEvent move = BarMouse(kEventMouseMove, {thumb.x + 60, 9});
  bar.OnMouseMove(move);
  ASSERT_NE(bar.Position(), 500);
  bar.log.clear();
  WidgetEvent right = BarMouse(kEventRightButton, {thumb.x + 60, 9});
  EXPECT_TRUE(bar.OnRightDown(right));
  EXPECT_EQ(bar.Position(), 500);
  EXPECT_EQ(bar.log, (std::vector<std::string>{"changed@500"}));
  EXPECT_EQ(input.rightPressesForgotten, 1);
  EXPECT_EQ(Widget::Captured(), nullptr);
  // Without a drag the right button forgets nothing.
  WidgetEvent plain = BarMouse(kEventRightButton, {});
  bar.OnRightDown(plain);
  EXPECT_EQ(input.rightPressesForgotten, 1);
}

TEST_F(EditorScrollBarTest, PositionsBeyondThirtyTwoBitsStepAndCancelExactly) {
  const std::int64_t big = (std::int64_t{1} << 33) + 7;
  bar.SetRange(0, std::int64_t{1} << 40, std::int64_t{1} << 20, big);
  bar.lineStep = (std::int64_t{1} << 32) + 1;
  bar.LineDown();
  EXPECT_EQ(bar.Position(), big + (std::int64_t{1} << 32) + 1);
  bar.LineUp();
  EXPECT_EQ(bar.Position(), big);
  const Rect thumb = Thumb();
  ASSERT_TRUE(Press({thumb.x + 1, 9}));
  EXPECT_EQ(bar.PositionAtChange(), big);
  WidgetEvent move = BarMouse(kEventMouseMove, {thumb.x + 50, 9});
  bar.OnMouseMove(move);
  WidgetEvent right = BarMouse(kEventRightButton, {});
  bar.OnRightDown(right);
  EXPECT_EQ(bar.Position(), big);
}

TEST_F(EditorScrollBarTest, ACtrlPressIsOfferedToTheHookFirst) {
  bar.takeCtrl = true;
  ASSERT_TRUE(Press(kFirstButtonPoint, kEventCtrl));
  EXPECT_EQ(bar.Position(), 500);
  bar.takeCtrl = false;
  // The bar's end buttons carry icons now, so hit the track instead.
  ASSERT_TRUE(Press({kBarTrackStart + 200, 9}, kEventCtrl));
  EXPECT_EQ(bar.log.front(), "ctrl");
  EXPECT_EQ(bar.Position(), 501);
}

TEST(ScrollBarRepeatTimer, StandardTimerTicksReachTheBarThroughTheSignalQueue) {
  ScrollingTree tree;
  ScrollBarBase bar;
  bar.SetParent(&tree.root);
  bar.SetRect(kBarFace);
  bar.SetRange(0, 1000, 100, 500);
  WidgetEvent press = BarMouse(kEventLeftButton, kFirstButtonPoint);
  bar.OnLeftDown(press);
  ASSERT_EQ(bar.Position(), 499);
  // Only that ticks arrive is checked here, not when: the waiting is bounded
  // and generous.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (bar.Position() > 497 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SignalQueue::DeliverPending();
  }
  EXPECT_LE(bar.Position(), 497);
  EXPECT_EQ(bar.RepeatInterval(), ScrollBarBase::kRepeatMs);
  WidgetEvent release = BarMouse(kEventLeftButton, {}, kEventReleased);
  bar.OnLeftUp(release);
  EXPECT_FALSE(bar.IsRepeating());
  const std::int64_t after = bar.Position();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  SignalQueue::DeliverPending();
  EXPECT_EQ(bar.Position(), after) << "no tick after the release";
}
