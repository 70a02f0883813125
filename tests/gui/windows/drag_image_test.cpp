// The internal drag on a recording desktop: the start past the drag
// rectangle, the query of the window and the widgets under the pointer,
// the cursors of the answers, the drop, the cancels and the label layout.
#include <gtest/gtest.h>

#include "gui/windows/drag_label.h"
#include "tests/gui/windows/drag_fixtures.h"

namespace {

constexpr int kEscape = 0x1B, kControl = 0x11, kLetterA = 0x41;

// Window a (client at 100,100) holds a list (10,10) whose rows leave the
// question to it; the list takes moves. Window b (client at 400,100) holds
// a zone (20,20) that copies with Ctrl and moves without, and a panel
// (100,20) that nobody answers for.
class DragImageTest : public ::testing::Test {
 protected:
  DragImageTest() {
    for (int i = 0; i < 4; ++i) drag->cursors[i] = &cursorTokens[i];
    a.root = &rootA;
    b.root = &rootB;
    rootA.AttachToWindow(&a);
    rootB.AttachToWindow(&b);
    list.SetParent(&rootA);
    rows.SetParent(&list);
    zone.SetParent(&rootB);
    panel.SetParent(&rootB);
  }
  ~DragImageTest() override {
    Widget::SetHovered(nullptr);
    Widget::SetDropTarget(nullptr);
  }

  void BeginFromA(Point clientPress = {30, 30}) {
    DragStartRequest request;
    request.window = &a;
    request.text = L"Folder";
    request.allowedEffects = kDragMove | kDragCopy;
    request.imageOffset = {-13, 9};
    request.start = clientPress;
    drag->Begin(request);
  }
  // A move to a screen point, given to the source window a.
  void MoveTo(Point screen, std::uint32_t flags = kEventLeftHeld) {
    desktop.pointer = screen;
    drag->OnMouseMove(&a, {kEventMouseMove, flags, screen.x - 100, screen.y - 100});
  }
  bool Button(std::uint32_t code, std::uint32_t flags) {
    const Point at = a.ScreenToClient(desktop.pointer);
    return drag->OnMouseButton(&a, {code, flags, at.x, at.y});
  }
  void* Cursor(int index) { return &cursorTokens[index]; }
  DragLog Take() { return std::exchange(log, {}); }

  DragLog log;
  RecordingDragDesktop desktop;
  std::shared_ptr<DragImage> drag = MakeCurrentDragImage();
  int cursorTokens[4] = {};
  DragTestWindow a{"a", log, desktop, {100, 100, 200, 150}};
  DragTestWindow b{"b", log, desktop, {400, 100, 200, 150}};
  DragTargetWidget rootA{"rootA", log, {0, 0, 200, 150}, kDragAskWidgets};
  DragTargetWidget list{"list", log, {10, 10, 100, 100}, kDragMove};
  DragTargetWidget rows{"rows", log, {0, 0, 100, 100}, kDragAskWidgets};
  DragTargetWidget rootB{"rootB", log, {0, 0, 200, 150}, kDragAskWidgets};
  DragTargetWidget zone{"zone", log, {20, 20, 50, 50}, kDragCopy};
  DragTargetWidget panel{"panel", log, {100, 20, 50, 50}, kDragAskWidgets};
};

TEST_F(DragImageTest, APressAndReleaseInsideTheDragRectangleShowNothingAndAskNobody) {
  BeginFromA();
  ASSERT_TRUE(drag->active);
  EXPECT_TRUE(a.holdsCapture) << "the source takes the capture";
  EXPECT_EQ(desktop.texts, (std::vector<std::wstring>{L"Folder"}));
  MoveTo({132, 128});  // two pixels off: the rectangle is 4 by 4
  EXPECT_FALSE(drag->dragging);
  EXPECT_EQ(desktop.imageDrags, 0);
  EXPECT_FALSE(Button(kEventLeftButton, kEventReleased));
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(drag->active);
  EXPECT_FALSE(a.holdsCapture);
  EXPECT_EQ(desktop.imagesDestroyed, 1);
  EXPECT_EQ(a.cursorUpdates, 1);
}

TEST_F(DragImageTest, PastTheRectangleTheImageFollowsAndTheWidgetsAnswerUpTheirParents) {
  BeginFromA();
  MoveTo({133, 130});
  ASSERT_TRUE(drag->dragging);
  EXPECT_EQ(desktop.hotSpot, (Point{-13, 9}));
  EXPECT_TRUE(desktop.imageShown);
  EXPECT_EQ(desktop.imageAt, (Point{133, 130}));
  // The rows (list coordinates 23, 20) hand the question to the list.
  EXPECT_EQ(Take(), (DragLog{"rows:over@23,20", "list:over@23,20"}));
  EXPECT_EQ(drag->lastAnswer, kDragMove);
  EXPECT_EQ(drag->targetWidget, &list);
  EXPECT_EQ(Widget::DropTarget(), &list);
  EXPECT_EQ(desktop.cursorShown, Cursor(1));
  EXPECT_EQ(list.lastAllowed, kDragMove | kDragCopy);

  // Ctrl over a zone that copies with it: the copy cursor without a move.
  MoveTo({430, 130});
  EXPECT_EQ(Take(), (DragLog{"a:leave", "list:leave", "zone:over@10,10"})) << "a and its list hear the leave";
  EXPECT_EQ(desktop.cursorShown, Cursor(1));
  desktop.modifiers = kEventCtrl;
  EXPECT_FALSE(drag->OnKey(&b, kControl, 0)) << "keys go on to the widgets";
  EXPECT_EQ(Take(), (DragLog{"zone:over@10,10"}));
  EXPECT_NE(zone.lastFlags & kEventCtrl, 0u);
  EXPECT_EQ(drag->lastAnswer, kDragCopy);
  EXPECT_EQ(desktop.cursorShown, Cursor(2));
  EXPECT_FALSE(drag->OnKey(&b, kControl, kKeyRepeat));
  EXPECT_TRUE(Take().empty()) << "repeats ask nobody";

  // Nobody answers over the panel: the refuse cursor, and a release there
  // decides nothing.
  desktop.modifiers = 0;
  MoveTo({510, 130});
  EXPECT_EQ(Take(), (DragLog{"panel:over@10,10", "rootB:over@110,30", "zone:leave"}));
  EXPECT_EQ(desktop.cursorShown, Cursor(0));
  EXPECT_EQ(Widget::DropTarget(), nullptr);
  EXPECT_FALSE(Button(kEventLeftButton, kEventReleased));
  EXPECT_EQ(Take(), (DragLog{"panel:drop@10,10", "rootB:drop@110,30"}));
  EXPECT_FALSE(drag->active);
  EXPECT_FALSE(desktop.imageShown);
  EXPECT_EQ(desktop.imageDragEnds, 1);
}

TEST_F(DragImageTest, TheReleaseDropsOnceOnTheWidgetThatAnswered) {
  BeginFromA();
  MoveTo({140, 140});
  MoveTo({430, 130});
  Take();
  EXPECT_TRUE(Button(kEventLeftButton, kEventReleased));
  EXPECT_EQ(Take(), (DragLog{"zone:drop@10,10"}));
  EXPECT_EQ(drag->lastAnswer, kDragMove);
  EXPECT_FALSE(drag->active);
  EXPECT_FALSE(a.holdsCapture);
  // Later moves and releases belong to nobody's drag.
  MoveTo({431, 131});
  EXPECT_FALSE(Button(kEventLeftButton, kEventReleased));
  EXPECT_TRUE(Take().empty());
}

TEST_F(DragImageTest, WindowsThatAnswerThemselvesHearTheLeaveWhenThePointerGoes) {
  a.answer = kDragLink;
  BeginFromA();
  MoveTo({140, 140});
  EXPECT_EQ(Take(), (DragLog{"a:over"}));
  EXPECT_EQ(desktop.cursorShown, Cursor(3));
  EXPECT_EQ(drag->targetWidget, nullptr);
  MoveTo({430, 130});
  EXPECT_EQ(Take(), (DragLog{"a:leave", "zone:over@10,10"}));
  // Off every program window: the last target hears the leave, the
  // release drops nowhere.
  MoveTo({900, 900});
  EXPECT_EQ(Take(), (DragLog{"b:leave", "zone:leave"}));
  EXPECT_EQ(desktop.cursorShown, Cursor(0));
  EXPECT_FALSE(Button(kEventLeftButton, kEventReleased));
  EXPECT_TRUE(Take().empty());
}

TEST_F(DragImageTest, EscapeARightPressAndALostCaptureCancelWithoutADrop) {
  const auto cancel = [&](int way) {
    switch (way) {
      case 0: return drag->OnKey(&a, kEscape, 0);
      case 1: return Button(kEventRightButton, 0);
      default: drag->OnCaptureLost(&a); return true;
    }
  };
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    BeginFromA();
    MoveTo({140, 140});
    MoveTo({430, 130});
    Take();
    EXPECT_FALSE(drag->OnKey(&a, kLetterA, 0)) << "other keys go on";
    Take();
    EXPECT_TRUE(cancel(way)) << "consumed: the widgets never see it";
    EXPECT_EQ(Take(), (DragLog{"b:leave", "zone:leave"}));
    EXPECT_FALSE(drag->active);
    EXPECT_FALSE(desktop.imageShown);
    EXPECT_FALSE(a.holdsCapture);
    EXPECT_FALSE(Button(kEventLeftButton, kEventReleased));
    EXPECT_TRUE(Take().empty()) << "the release after a cancel drops nothing";
  }
  // Another window losing its capture leaves the drag alone.
  BeginFromA();
  drag->OnCaptureLost(&b);
  EXPECT_TRUE(drag->active);
}

TEST_F(DragImageTest, TheButtonNoLongerHeldByTheCaptureHolderCancelsTheDrag) {
  BeginFromA();
  MoveTo({140, 140});
  Take();
  MoveTo({430, 130}, 0);
  EXPECT_EQ(Take(), (DragLog{"a:leave", "list:leave"})) << "no drop place stays shown";
  EXPECT_FALSE(drag->active);
  EXPECT_FALSE(a.holdsCapture);
}

TEST_F(DragImageTest, ShellDragsStartAtTheFirstMoveAndDragsOnAPressAtOnce) {
  // From the shell: no window, no capture, no threshold.
  DragStartRequest shell;
  shell.text = L"2 files";
  shell.allowedEffects = kDragCopy | kDragLink;
  shell.start = {-1, -1};
  drag->Begin(shell);
  EXPECT_FALSE(a.holdsCapture);
  desktop.pointer = {430, 130};
  drag->OnMouseMove(&b, {kEventMouseMove, kEventLeftHeld, 30, 30});
  EXPECT_TRUE(drag->dragging);
  EXPECT_EQ(Take(), (DragLog{"zone:over@10,10"}));
  EXPECT_EQ(zone.lastAllowed, kDragCopy | kDragLink);
  drag->Cancel(&b);
  EXPECT_EQ(Take(), (DragLog{"b:leave", "zone:leave"}));

  // A drag that starts on a press shows its image at the pointer at once.
  BeginFromA({0, 0});
  a.cursor = {40, 40};
  desktop.pointer = {140, 140};
  drag->StartNow(&a);
  EXPECT_TRUE(drag->dragging);
  EXPECT_TRUE(desktop.imageShown);
  EXPECT_EQ(Take(), (DragLog{"rows:over@30,30", "list:over@30,30"}));
  drag->End(&a);
}

TEST_F(DragImageTest, WithoutAnImageNoDragStartsAndANewDragEndsTheOldOne) {
  desktop.makesImages = false;
  BeginFromA();
  EXPECT_FALSE(drag->active);
  EXPECT_FALSE(a.holdsCapture);
  desktop.makesImages = true;
  BeginFromA();
  MoveTo({140, 140});
  BeginFromA();
  EXPECT_EQ(desktop.imagesDestroyed, 1);
  EXPECT_EQ(desktop.imageDragEnds, 1);
  EXPECT_TRUE(drag->active);
  EXPECT_FALSE(drag->dragging);
}

TEST_F(DragImageTest, APainterHidesTheImageOnlyWhereItCoversItAndShowsItAgain) {
  BeginFromA();
  MoveTo({140, 140});
  // The image lies at the pointer minus the hot spot: 153, 131, 40 by 20.
  EXPECT_FALSE(drag->HideIfCovering({100, 100, 53, 100}));
  EXPECT_TRUE(desktop.imageShown);
  EXPECT_TRUE(drag->HideIfCovering({192, 150, 5, 5}));
  EXPECT_FALSE(desktop.imageShown);
  EXPECT_FALSE(drag->shown);
  desktop.imageAt = {};
  drag->ShowAgainIfDragging();
  EXPECT_TRUE(desktop.imageShown);
  EXPECT_EQ(desktop.imageAt, (Point{140, 140}));
  // An image in a window of its own stays while others paint.
  desktop.drawsOnTheDesktop = false;
  EXPECT_FALSE(drag->HideIfCovering({192, 150, 5, 5}));
  EXPECT_TRUE(desktop.imageShown);
  drag->End(&a);
  drag->ShowAgainIfDragging();
  EXPECT_FALSE(desktop.imageShown);
}

TEST(DragLabelTest, TheLabelFramesTheTextAndTheIcon) {
  struct Case {
    PixelSize text;
    std::int32_t lineHeight;
    PixelSize icon;
    DragLabelLayout expected;
  };
  const Case cases[] = {
      {{40, 13}, 13, {16, 16}, {{66, 22}, {3, 3}, {23, 4}}},
      {{40, 13}, 15, {}, {{46, 19}, {}, {3, 3}}},  // at least a line high
      {{0, 0}, 13, {}, {{6, 17}, {}, {3, 8}}},
      {{25, 30}, 13, {16, 16}, {{51, 34}, {3, 9}, {23, 2}}},
  };
  for (const Case& c : cases) {
    const DragLabelLayout got = LayOutDragLabel(c.text, c.lineHeight, c.icon);
    EXPECT_EQ(got.size, c.expected.size);
    EXPECT_EQ(got.icon, c.expected.icon);
    EXPECT_EQ(got.text, c.expected.text);
  }
}

}  // namespace
