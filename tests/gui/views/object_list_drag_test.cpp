// Objects dragged from one object list to another through the drag image,
// on a recording desktop with a stepped clock: the drop arrives once, a
// cancel changes nothing, and the target list scrolls while the pointer
// rests at its edge.
#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "gui/views/drag_helper.h"
#include "gui/views/object_list_view.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "tests/gui/views/drop_recording_list.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"
#include "tests/gui/windows/drag_fixtures.h"

namespace {

// project
//   source: m, n      (shown in list a, window at 0,0)
//   target: 20 rows   (shown in list b, window at 300,0; takes drops of
//                      other lists)
class ObjectListDragTest : public ::testing::Test {
 protected:
  static constexpr int kRows = 20;

  ObjectListDragTest() {
    for (int i = 0; i < 4; ++i) drag->cursors[i] = &cursorTokens[i];
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    source.AttachChild(token, project, nullptr);
    target.AttachChild(token, project, nullptr);
    m.AttachChild(token, source, nullptr);
    n.AttachChild(token, source, nullptr);
    for (Folder& f : fillers) f.AttachChild(token, target, nullptr);
    listB.dragReorder = true;
    listB.acceptForeignDrags = true;
    for (auto [list, window, subject] : {std::tuple<ObjectListView*, DragTestWindow*, Folder*>{&listA, &a, &source},
                                         {&listB, &b, &target}}) {
      list->dragHelper = &helper;
      list->SetRect({0, 0, 200, 160});
      list->AttachToWindow(window);
      window->root = list;
      list->OnResized();
      list->SetObject(token, subject);
    }
  }
  ~ObjectListDragTest() override {
    SignalQueue::DeliverPending();
    Widget::SetHovered(nullptr);
  }

  // A press on a row of list a (list coordinates) starts the drag.
  void PressInA(std::int32_t row) {
    input.leftPresses += 2;
    WidgetEvent press{kEventLeftButton, 0, 100, row * 16 + 8};
    ASSERT_TRUE(listA.OnListLeftDown(press));
  }
  void MoveTo(Point screen) {
    desktop.pointer = screen;
    drag->OnMouseMove(&a, {kEventMouseMove, kEventLeftHeld, screen.x, screen.y});
  }
  bool Release() {
    return drag->OnMouseButton(&a, {kEventLeftButton, kEventReleased, desktop.pointer.x, desktop.pointer.y});
  }
  void Tick(std::uint32_t ms) {
    app.now += ms;
    app.tick.Emit();
    SignalQueue::DeliverPending();
  }
  std::vector<DatabaseObject*> ChildrenOf(DatabaseObject& parent) {
    std::vector<DatabaseObject*> children;
    for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling()) children.push_back(c);
    return children;
  }

  SteppedScrollInput input;
  SteppedApplication app;
  RecordingDragDesktop desktop;
  std::shared_ptr<DragImage> drag = MakeCurrentDragImage();
  int cursorTokens[4] = {};
  DragLog log;
  DragTestWindow a{"a", log, desktop, {0, 0, 200, 160}};
  DragTestWindow b{"b", log, desktop, {300, 0, 200, 160}};
  DragHelper helper;
  Project project;
  Folder source, target, m, n;
  Folder fillers[kRows];
  DropRecordingList listA, listB;
};

TEST_F(ObjectListDragTest, AnObjectDraggedToAnotherListArrivesThereOnceAsAMove) {
  PressInA(0);
  ASSERT_TRUE(drag->active);
  EXPECT_TRUE(a.holdsCapture);
  EXPECT_EQ(desktop.texts.back(), m.GetName());
  MoveTo({100, 30});  // past the drag rectangle, over list a
  EXPECT_TRUE(drag->dragging);
  EXPECT_EQ(desktop.cursorShown, &cursorTokens[0]) << "list a takes no reordering";
  // Over list b near the boundary between its rows 2 and 3.
  MoveTo({400, 3 * 16 - 2});
  EXPECT_EQ(drag->lastAnswer, kDragMove);
  EXPECT_EQ(desktop.cursorShown, &cursorTokens[1]);
  EXPECT_EQ(listB.dropRow, 3);
  EXPECT_FALSE(listB.dropIntoRow);

  EXPECT_TRUE(Release());
  SignalQueue::DeliverPending();
  EXPECT_EQ(listB.drops, (std::vector<int>{kDragMove}));
  EXPECT_TRUE(listA.drops.empty());
  EXPECT_EQ(ChildrenOf(source), (std::vector<DatabaseObject*>{&n}));
  ASSERT_EQ(ChildrenOf(target).size(), kRows + 1u);
  EXPECT_EQ(ChildrenOf(target)[3], &m);
  EXPECT_EQ(listB.list.RowOfData(&m), 3);
  EXPECT_EQ(listB.dropRow, -1);
  EXPECT_FALSE(drag->active);
  EXPECT_FALSE(a.holdsCapture);
}

TEST_F(ObjectListDragTest, EscapeOverTheTargetCancelsAndMovesNothing) {
  PressInA(1);
  MoveTo({100, 40});
  MoveTo({400, 40});
  EXPECT_NE(listB.dropRow, -1);
  EXPECT_TRUE(drag->OnKey(&a, 0x1B, 0));
  EXPECT_EQ(listB.dropRow, -1) << "the list hears the leave";
  EXPECT_FALSE(drag->active);
  EXPECT_FALSE(Release());
  EXPECT_TRUE(listB.drops.empty());
  EXPECT_EQ(ChildrenOf(source), (std::vector<DatabaseObject*>{&m, &n}));
  EXPECT_EQ(ChildrenOf(target).size(), static_cast<std::size_t>(kRows));
}

TEST_F(ObjectListDragTest, TheTargetScrollsWhileThePointerRestsAtItsEdge) {
  PressInA(0);
  MoveTo({100, 40});
  MoveTo({400, 159});  // the last pixel row: the full speed of 500 px/s
  EXPECT_EQ(listB.dropRow, (8 + 159) / 16);
  EXPECT_EQ(listB.list.ScrollPosition(), 0);
  Tick(100);
  EXPECT_EQ(listB.list.ScrollPosition(), 50);
  EXPECT_EQ(listB.dropRow, (8 + 50 + 159) / 16) << "the drop place follows the rows";
  Tick(25);
  EXPECT_EQ(listB.list.ScrollPosition(), 62);
  // Seven pixels into the band: a quarter of the speed, 12.5 pixels and
  // the half pixel left from before.
  MoveTo({400, 160 - 14 + 6});
  Tick(100);
  EXPECT_EQ(listB.list.ScrollPosition(), 75);
  // Away from the edge, and after the drag, nothing scrolls.
  MoveTo({400, 80});
  Tick(100);
  EXPECT_EQ(listB.list.ScrollPosition(), 75);
  MoveTo({400, 2});
  drag->Cancel(&a);
  Tick(100);
  EXPECT_EQ(listB.list.ScrollPosition(), 75);
}

}  // namespace
