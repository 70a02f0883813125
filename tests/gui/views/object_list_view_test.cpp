#include "gui/views/object_list_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/signals/signal_queue.h"
#include "gui/views/list_metrics.h"
#include "gui/views/object_list_geometry.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

// project
//   a
//     a1
//     a2
//   b
class ObjectListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    a.AttachChild(token, project, nullptr);
    a1.AttachChild(token, a, nullptr);
    a2.AttachChild(token, a, nullptr);
    b.AttachChild(token, project, nullptr);
    view.SetRect({0, 0, 200, 100});
    view.OnResized();
    view.SetShown(true);
    view.SetObject(token, &project);
  }
  void TearDown() override { SignalQueue::DeliverPending(); }

  std::vector<DatabaseObject*> Rows() const {
    std::vector<DatabaseObject*> rows;
    for (const ListRow& r : view.list.Rows()) rows.push_back(static_cast<DatabaseObject*>(r.data));
    return rows;
  }

  Project project;
  Folder a, a1, a2, b;
  ObjectListView view;
};

using RowList = std::vector<DatabaseObject*>;

TEST_F(ObjectListViewTest, ExpandedAndSelectedStatesSurviveARebuild) {
  EXPECT_EQ(Rows(), (RowList{&a, &b}));
  view.Expand(&a);
  SignalQueue::DeliverPending();
  ASSERT_EQ(Rows(), (RowList{&a, &a1, &a2, &b}));
  view.list.SetRowState(2, true, true);  // a2
  view.RefreshRows();
  EXPECT_EQ(Rows(), (RowList{&a, &a1, &a2, &b}));
  EXPECT_TRUE(view.list.Rows()[2].selected);
  EXPECT_EQ(view.list.SelectedCount(), 1);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  SelectedObjectList selected;
  view.GetSelectedObjects(token, selected, false);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0]->Get(), &a2);
}

// a2 gets a mapping whose plug-in is missing, a one without a plug-in.
TEST_F(ObjectListViewTest, SelectMissingPluginsSelectsOnlyMissingPluginsAndShowsThem) {
  DeviceMap goneMap, plainMap;
  DeviceMap* gone = &goneMap;
  DeviceMap* plain = &plainMap;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    gone->AttachChild(token, a2, nullptr);
    gone->SetPluginFile(token, L"C:\\nowhere\\gone.dll", 1, 0);
    plain->AttachChild(token, a, nullptr);
    b.SetSelected(token, &view, true);
    a1.SetSelected(token, &view, true);
  }
  ASSERT_TRUE(gone->IsMissing());
  view.SelectMissingPlugins();
  EXPECT_EQ(Rows(), (RowList{&a, &a1, &a2, gone, plain, &b}));
  std::vector<bool> selected;
  for (const ListRow& r : view.list.Rows()) selected.push_back(r.selected);
  EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true, false, false}));  // a1 is not a child of the subject
  EXPECT_FALSE(b.IsSelected(&view));
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    gone->Detach(token);
    plain->Detach(token);
  }
  view.RefreshRows();
}

TEST_F(ObjectListViewTest, TheTypeMaskLimitsTheRowsAndSubtreeChangesRebuildThem) {
  view.typeMask = TypeMask::Of(ObjectType::Sequence).Bits();
  view.RefreshRows();
  EXPECT_TRUE(Rows().empty());
  view.typeMask = 0xFFFFFFFF;
  Folder late;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    late.AttachChild(token, project, nullptr);
  }
  SignalQueue::DeliverPending();
  EXPECT_EQ(Rows(), (RowList{&a, &b, &late}));
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  late.Detach(token);
}

TEST_F(ObjectListViewTest, TheRowCacheKnowsDepthsLinesAndChildren) {
  ASSERT_EQ(view.RowCache().size(), 8u);  // 100 px of 16 px rows
  view.SelectObject(&a2);
  ASSERT_EQ(Rows(), (RowList{&a, &a1, &a2, &b}));
  EXPECT_EQ(view.CurrentObject(), &a2);
  struct Expected {
    int depth;
    std::uint32_t lineBits;
    bool hasChildren;
  };
  const Expected expected[] = {{1, 1, true}, {2, 3, false}, {2, 2, false}, {1, 0, false}};
  for (std::size_t i = 0; i < 4; ++i) {
    const VisibleRowRecord& record = *view.RowCache()[i];
    EXPECT_EQ(record.depth, expected[i].depth) << i;
    EXPECT_EQ(record.lineBits, expected[i].lineBits) << i;
    EXPECT_EQ(record.hasChildren, expected[i].hasChildren) << i;
  }
  EXPECT_EQ(view.RowCache()[4]->object.Get(), nullptr);
}

TEST_F(ObjectListViewTest, AGoneViewLeavesNoStatesBehind) {
  const void* key = nullptr;
  {
    ObjectListView other;
    key = &other;
    other.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      other.SetObject(token, &project);
    }
    other.SelectObject(&a1);
    EXPECT_TRUE(a.IsExpanded(&other));
  }
  // A new view at the same address would otherwise inherit them.
  EXPECT_FALSE(a.IsExpanded(key));
}

}  // namespace

TEST_F(ObjectListViewTest, ShownViewsTakeTheProgramListMetricsWhenTheyChange) {
  ObjectListView hidden;
  hidden.SetRect({0, 0, 200, 100});
  PublishListMetrics({24, 7});
  WidgetEvent changed{kEventMetricsChanged};
  view.SendEvent(changed);
  hidden.SendEvent(changed);
  EXPECT_EQ(view.RowHeight(), 24);
  EXPECT_EQ(view.rowHeightMetric, 24);  // the tree's level width too
  EXPECT_EQ(view.marginMetric, 7);
  EXPECT_EQ(view.RowCache().size(), static_cast<std::size_t>(ObjectListRowCacheSize(100, 24)));
  EXPECT_EQ(Rows(), (RowList{&a, &b}));
  EXPECT_EQ(hidden.RowHeight(), 16) << "a hidden view takes them when it is shown";
  hidden.SetShown(true);
  EXPECT_EQ(hidden.RowHeight(), 24);
  PublishListMetrics({});
  view.OnResized();
  EXPECT_EQ(view.RowHeight(), 16);
}
