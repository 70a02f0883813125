// Keys, presses, view commands and drops on an object list.
#include <gtest/gtest.h>

#include <vector>

#include "core/signals/signal_queue.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/drag_helper.h"
#include "gui/views/object_list_view.h"
#include "gui/views/object_row_geometry.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"

namespace {

class MenuRecordingList : public ObjectListView {
 public:
  bool ShowContextMenu(Point point) override {
    menus.push_back(point);
    return true;
  }
  std::vector<Point> menus;
};

// project
//   f        (expanded)
//     f1
//       x
//     f2
//   g
//   h
//   p        (a plug-in parameter)
class ObjectListInputTest : public ::testing::Test {
 protected:
  ObjectListInputTest() {
    skin.ringArcA[0].Create({9, 9}, 32, true);
    skin.smallCheckMark[0].Create({10, 10}, 32, true);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (auto [child, parent] : {std::pair<DatabaseObject*, DatabaseObject*>{&f, &project}, {&f1, &f}, {&x, &f1},
                                 {&f2, &f}, {&g, &project}, {&h, &project}, {&p, &project}})
      child->AttachChild(token, *parent, nullptr);
    p.SetKind(token, parameter_kind::kPlugin);
    other.AttachChild(token, otherProject, nullptr);
    f.SetExpanded(&view, true);
    view.skin = &skin;
    view.dragHelper = &drag;
    view.SetRect({0, 0, 200, 160});
    view.OnResized();
    view.SetShown(true);
    view.SetObject(token, &project);
  }
  ~ObjectListInputTest() override { SignalQueue::DeliverPending(); }

  std::vector<DatabaseObject*> Rows() const {
    std::vector<DatabaseObject*> rows;
    for (const ListRow& r : view.list.Rows()) rows.push_back(static_cast<DatabaseObject*>(r.data));
    return rows;
  }
  DatabaseObject* Focused() const { return Rows().at(static_cast<std::size_t>(view.list.FocusRow())); }
  void Focus(DatabaseObject* object) { view.list.ScrollToRow(view.list.RowOfData(object)); }
  bool Key(int key, int flags = 0) {
    const bool handled = view.OnKey(key, flags);
    SignalQueue::DeliverPending();
    return handled;
  }
  WidgetEvent At(std::int32_t px, std::int32_t py, std::uint32_t flags = 0) {
    WidgetEvent e;
    e.x = px;
    e.y = py;
    e.flags = flags;
    return e;
  }
  int DragOver(DatabaseObject* dragged, std::int32_t py, std::uint32_t flags = 0, bool drop = false) {
    drag.BeginObjectDrag(dragged, nullptr, {});
    WidgetEvent e = At(100, py, flags);
    const int effect = view.OnDragOver(e, drop, 7);
    SignalQueue::DeliverPending();
    return effect;
  }

  SteppedScrollInput input;
  SkinBitmaps skin;
  DragHelper drag;
  Project project, otherProject;
  Folder f, f1, x, f2, g, h, other;
  Parameter p;
  MenuRecordingList view;
};

using ObjectRows = std::vector<DatabaseObject*>;
constexpr int kLeft = 0x25, kRight = 0x27, kAdd = 0x6B, kMinus = 0xBD, kApps = 0x5D;

TEST_F(ObjectListInputTest, LeftAndRightWalkTheTreeAndFoldIt) {
  ASSERT_EQ(Rows(), (ObjectRows{&f, &f1, &f2, &g, &h, &p}));
  // A collapsed top-level row keeps the key and stays.
  Focus(&g);
  EXPECT_TRUE(Key(kLeft));
  EXPECT_EQ(Focused(), &g);
  // A child goes up to its parent, which alone is selected.
  Focus(&f2);
  view.list.SelectRow(view.list.FocusRow(), true);
  EXPECT_TRUE(Key(kLeft));
  EXPECT_EQ(Focused(), &f);
  EXPECT_EQ(view.CurrentObject(), &f);
  EXPECT_TRUE(f.IsSelected(&view));
  EXPECT_FALSE(f2.IsSelected(&view));
  // An expanded row goes down to its first child.
  EXPECT_TRUE(Key(kRight));
  EXPECT_EQ(Focused(), &f1);
  // A collapsed row with children opens and stays current.
  EXPECT_TRUE(Key(kRight));
  EXPECT_EQ(Rows(), (ObjectRows{&f, &f1, &x, &f2, &g, &h, &p}));
  EXPECT_EQ(Focused(), &f1);
  // Right on a row without children does nothing.
  Focus(&x);
  EXPECT_TRUE(Key(kRight));
  EXPECT_FALSE(x.IsExpanded(&view));
  // Left on an expanded row folds it; the rebuild waits for the idle step.
  Focus(&f);
  EXPECT_TRUE(view.OnKey(kLeft, 0));
  EXPECT_EQ(view.list.RowCount(), 7);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Rows(), (ObjectRows{&f, &g, &h, &p}));
}

TEST_F(ObjectListInputTest, PlusAndMinusActOnlyOnPressesThatChangeSomething) {
  struct Case {
    DatabaseObject* row;
    int key;
    int flags;
    bool expandedAfter;
  };
  const Case cases[] = {
      {&f, kAdd, 0, true},           // already expanded
      {&g, kMinus, 0, false},        // already collapsed
      {&g, kAdd, 0, true},           // no children: only the state
      {&f, kMinus, kKeyRepeat, true},  // auto-repeat is ignored
      {&f, kMinus, kKeyReleased, true},
      {&f, kMinus, 0, false},
  };
  for (const Case& c : cases) {
    Focus(c.row);
    EXPECT_TRUE(Key(c.key, c.flags));
    EXPECT_EQ(c.row->IsExpanded(&view), c.expandedAfter) << c.row->GetId() << " " << c.key << " " << c.flags;
  }
  EXPECT_FALSE(view.OnKey('A', 0));
}

TEST_F(ObjectListInputTest, TheContextMenuKeyActsOnItsReleaseAtTheCurrentRow) {
  Focus(&g);
  EXPECT_TRUE(Key(kApps));
  EXPECT_TRUE(view.menus.empty());
  EXPECT_TRUE(Key(kApps, kKeyReleased));
  ASSERT_EQ(view.menus.size(), 1u);
  const Rect& area = view.list.ContentRect();
  EXPECT_EQ(view.menus[0].x, area.x + area.width / 2);
  EXPECT_EQ(view.menus[0].y, 8 + 16 * 3);
  EXPECT_TRUE(view.list.IsRowSelected(3));
  EXPECT_EQ(view.list.SelectedCount(), 1);
}

TEST_F(ObjectListInputTest, ClicksFoldSelectAndStartObjectDrags) {
  // The expander box of f (depth 1) spans x 4..12 of row 0; f1's (depth 2) x 20..28.
  WidgetEvent onBox = At(5, 5);
  EXPECT_TRUE(view.list.OnLeftDown(onBox));
  SignalQueue::DeliverPending();
  EXPECT_EQ(Rows(), (ObjectRows{&f, &g, &h, &p}));
  WidgetEvent beside = At(3, 5);  // left of the box: no fold
  EXPECT_TRUE(view.list.OnLeftDown(beside));
  SignalQueue::DeliverPending();
  EXPECT_EQ(Rows().size(), 4u);

  input.leftPresses = 7;
  WidgetEvent onG = At(100, 16 + 5);
  EXPECT_TRUE(view.list.OnLeftDown(onG));
  EXPECT_EQ(view.CurrentObject(), &g);
  EXPECT_TRUE(g.IsSelected(&view));
  ASSERT_EQ(drag.Objects().size(), 1u);
  EXPECT_EQ(drag.Objects()[0]->Get(), &g);
  EXPECT_EQ(view.dragSerial, 7);

  WidgetEvent ctrlOnH = At(100, 32 + 5, kEventCtrl);
  view.list.OnLeftDown(ctrlOnH);
  ASSERT_EQ(view.list.SelectedCount(), 2);
  // A plain press on a selected row drags the whole selection.
  WidgetEvent onH = At(100, 32 + 5);
  view.list.OnLeftDown(onH);
  ASSERT_EQ(drag.Objects().size(), 2u);
  EXPECT_EQ(drag.Objects()[0]->Get(), &g);
  EXPECT_EQ(drag.Objects()[1]->Get(), &h);
}

TEST_F(ObjectListInputTest, TheParameterCheckBoxesToggleTheRackAndMixerFlags) {
  view.SetShowParameterStates(true);
  // Check image 10 px, margin 5, row area 200 wide less the scroll bar.
  const std::int32_t right = view.list.ContentRect().Right();
  const std::int32_t rowTop = 5 * 16;
  WidgetEvent rack = At(right - 2 * 14 - 5 - 2, rowTop + 2);
  EXPECT_TRUE(view.list.OnLeftDown(rack));
  EXPECT_TRUE(p.IsShownInRack());
  EXPECT_FALSE(p.IsShownInMixer());
  WidgetEvent mixer = At(right - 5 - 1, rowTop + 2);
  EXPECT_TRUE(view.list.OnLeftDown(mixer));
  EXPECT_TRUE(p.IsShownInMixer());
  // Between the boxes is the row itself.
  WidgetEvent gap = At(right - 14 - 5 - 1, rowTop + 2);
  view.list.OnLeftDown(gap);
  EXPECT_TRUE(p.IsShownInRack());
  EXPECT_EQ(view.CurrentObject(), &p);
}

TEST_F(ObjectListInputTest, AContextMenuNeedsThePressAndTheReleaseOnOneRow) {
  WidgetEvent press = At(50, 3 * 16 + 2);
  EXPECT_TRUE(view.list.OnRightDown(press));
  EXPECT_EQ(view.CurrentObject(), &g);
  WidgetEvent elsewhere = At(50, 4 * 16 + 2);
  EXPECT_FALSE(view.list.OnRightUp(elsewhere));
  EXPECT_TRUE(view.menus.empty());

  EXPECT_TRUE(view.list.OnRightDown(press));
  input.rightPresses = 2;  // another press in between
  EXPECT_FALSE(view.list.OnRightUp(press));
  EXPECT_TRUE(view.list.OnRightDown(press));
  EXPECT_TRUE(view.list.OnRightUp(press));
  ASSERT_EQ(view.menus.size(), 1u);
  EXPECT_EQ(view.menus[0].y, 3 * 16 + 2);
  // Below the rows nothing is handled.
  WidgetEvent below = At(50, 9 * 16);
  EXPECT_FALSE(view.list.OnRightDown(below));
}

TEST_F(ObjectListInputTest, ViewCommandsToggleFlagsAndClimbTheTree) {
  EXPECT_TRUE(view.HandleCommand(ObjectListView::kCommandShowStickies));
  EXPECT_TRUE(view.showStickies);
  EXPECT_TRUE(view.HandleCommand(ObjectListView::kCommandDragReorder));
  EXPECT_TRUE(view.dragReorder);
  EXPECT_TRUE(view.HandleCommand(ObjectListView::kCommandDragReorder));
  EXPECT_FALSE(view.dragReorder);
  EXPECT_FALSE(view.HandleCommand(32804));

  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    view.SetObject(token, &f1);
  }
  ASSERT_EQ(Rows(), (ObjectRows{&x}));
  EXPECT_TRUE(view.HandleCommand(ObjectListView::kCommandGoToParent));
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  EXPECT_EQ(view.GetSubject(token), &f);
  EXPECT_EQ(view.CurrentObject(), &f1);
  EXPECT_TRUE(view.HandleCommand(ObjectListView::kCommandGoToProject));
  EXPECT_EQ(view.GetSubject(token), &project);
  EXPECT_EQ(view.CurrentObject(), &f);
  // The project has no parent: it stays.
  EXPECT_TRUE(view.HandleCommand(ObjectListView::kCommandGoToParent));
  EXPECT_EQ(view.GetSubject(token), &project);
}

TEST_F(ObjectListInputTest, TheMiddleHalfOfAFolderRowDropsIntoIt) {
  view.dragReorder = true;
  view.acceptForeignDrags = true;
  struct Case {
    std::int32_t y;
    bool into;
    std::int32_t indicator;
  };
  // Row 3 is g; h is dragged. Boundaries 3 and 4 are g's top and bottom.
  const Case cases[] = {{3, false, 3}, {4, true, 3}, {11, true, 3}, {12, false, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(DragOver(&h, 3 * 16 + c.y), ObjectListView::kDropMove) << c.y;
    EXPECT_EQ(view.dropIntoRow, c.into) << c.y;
    EXPECT_EQ(view.dropRow, c.indicator) << c.y;
  }
  view.OnDragLeave();
  EXPECT_EQ(view.dropRow, -1);
  // A selected folder row takes drops only between rows, unless a modifier is held.
  view.list.SetRowState(3, true, true);
  DragOver(&h, 3 * 16 + 8);
  EXPECT_FALSE(view.dropIntoRow);
  DragOver(&h, 3 * 16 + 8, kEventAlt);
  EXPECT_TRUE(view.dropIntoRow);
}

TEST_F(ObjectListInputTest, RefusedDropsChangeNothing) {
  view.dragReorder = true;
  view.acceptForeignDrags = true;
  // A folder into its own descendant, or between its own children.
  EXPECT_EQ(DragOver(&f, 1 * 16 + 8, 0, true), 0);
  EXPECT_EQ(DragOver(&f, 2 * 16, 0, true), 0);
  // An object of another project.
  EXPECT_EQ(DragOver(&other, 3 * 16 + 8, 0, true), 0);
  EXPECT_EQ(f.GetParent(), &project);
  EXPECT_EQ(other.GetParent(), &otherProject);
  EXPECT_EQ(view.dropRow, -1);
  // Without drag reordering, or when the drag is not this view's own.
  view.dragReorder = false;
  EXPECT_EQ(DragOver(&h, 3 * 16 + 8), 0);
  view.dragReorder = true;
  view.acceptForeignDrags = false;
  view.dragSerial = 3;
  input.leftPresses = 4;
  EXPECT_EQ(DragOver(&h, 3 * 16 + 8), 0);
  input.leftPresses = 3;
  EXPECT_EQ(DragOver(&h, 3 * 16 + 8), ObjectListView::kDropMove);
}

TEST_F(ObjectListInputTest, DropsMoveObjectsIntoAndBetweenRows) {
  view.dragReorder = true;
  view.acceptForeignDrags = true;
  EXPECT_EQ(DragOver(&h, 3 * 16 + 8, 0, true), ObjectListView::kDropMove);  // into g
  EXPECT_EQ(h.GetParent(), &g);
  EXPECT_TRUE(g.IsExpanded(&view));
  EXPECT_TRUE(h.IsSelected(&view));
  EXPECT_EQ(view.dropRow, -1);
  EXPECT_EQ(Rows(), (ObjectRows{&f, &f1, &f2, &g, &h, &p}));
  EXPECT_TRUE(view.list.IsRowSelected(4));

  // Boundary 1 lies between f and f1: p goes first into f.
  EXPECT_EQ(DragOver(&p, 1 * 16 + 2, 0, true), ObjectListView::kDropMove);
  EXPECT_EQ(p.GetParent(), &f);
  EXPECT_EQ(f.GetFirstChild(), &p);
  EXPECT_FALSE(h.IsSelected(&view));
  // Dropped at the end, below every row.
  EXPECT_EQ(DragOver(&f1, 9 * 16, 0, true), ObjectListView::kDropMove);
  EXPECT_EQ(f1.GetParent(), &project);
  EXPECT_EQ(project.GetLastChild(), &f1);
}

TEST(ObjectRowGeometryTest, CheckBoxesAndTheDropBand) {
  ObjectRowGeometry row;
  row.width = 200;
  row.checkWidth = 10;
  row.margin = 5;
  EXPECT_EQ(row.CheckClickBox(0).x, 165);
  EXPECT_EQ(row.CheckClickBox(0).Right(), 179);
  EXPECT_EQ(row.CheckClickBox(1).x, 181);
  EXPECT_EQ(row.CheckClickBox(1).Right(), 195);
  EXPECT_EQ(row.CheckImageAt(1).x - row.CheckImageAt(0).x, 16);
  EXPECT_EQ(row.MarkX(9, true), 200 - 9 - 4 - 28 - 2 - 5);
  // The band fades from 176 at the boundary to 48; one line deep it is 176
  // (a fade over zero steps must not divide by zero).
  EXPECT_EQ(DropBandAlpha(0, 8), 176);
  EXPECT_EQ(DropBandAlpha(3, 8), 89);
  EXPECT_EQ(DropBandAlpha(7, 8), 48);
  EXPECT_EQ(DropBandAlpha(0, 1), 176);
}

}  // namespace
