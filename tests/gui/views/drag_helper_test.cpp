#include "gui/views/drag_helper.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/windows/drag_image.h"
#include "model/objects/folder.h"

namespace {

struct DragHelperCase {
  std::vector<int> kinds;
  const wchar_t* text;
};

class DragHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    helper.starter = [this](const DragStartRequest& request) { started.push_back(request); };
  }
  DragHelper helper;
  std::vector<DragStartRequest> started;
};

TEST_F(DragHelperTest, FileDragTextsCountFilesAndFolders) {
  const DragHelperCase cases[] = {
      {{4, 4, 4, 1, 1}, L"3 files & 2 folders"},
      {{4, 1}, L"1 file & 1 folder"},
      {{1, 1}, L"2 folders"},
      {{2, 4, -1}, L"3 files"},
      {{0}, L"take.wav"},
  };
  for (const DragHelperCase& c : cases) {
    helper.Clear();
    started.clear();
    for (int kind : c.kinds) helper.AddFile(L"C:\\music\\take.wav", kind);
    helper.BeginFileDrag(nullptr, kDragCopy | kDragLink, {-1, -1});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].text, c.text);
    EXPECT_EQ(started[0].allowedEffects, kDragCopy | kDragLink);
    EXPECT_EQ(started[0].imageOffset, (Point{-13, 9}));
    EXPECT_EQ(started[0].start, (Point{-1, -1}));
  }
}

TEST_F(DragHelperTest, NoFilesStartNothing) {
  helper.BeginFileDrag(nullptr, kDragCopy, {});
  EXPECT_TRUE(started.empty());
}

TEST_F(DragHelperTest, AFileAfterAnObjectDragForgetsTheObjectsAndFilesAccumulate) {
  Folder folder;
  helper.BeginObjectDrag(&folder, nullptr, {3, 4});
  ASSERT_EQ(helper.Objects().size(), 1u);
  EXPECT_TRUE(helper.Objects()[0]->withChildren);
  EXPECT_EQ(started.back().allowedEffects, kDragMove);
  EXPECT_EQ(started.back().start, (Point{3, 4}));
  helper.AddFile(L"C:\\a", kDraggedFolder);
  helper.AddFile(L"C:\\b.mid", kDraggedMidiFile);
  EXPECT_TRUE(helper.Objects().empty());
  EXPECT_EQ(helper.Files().size(), 2u);
  EXPECT_EQ(helper.FileKinds(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(helper.FolderCount(), 1);
}

TEST_F(DragHelperTest, ObjectListDragsNameOneObjectAndCountSeveral) {
  Folder a, b;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    a.SetName(token, L"Drums");
  }
  SelectedObjectEntry first, second;
  first.object.Set(&a);
  second.object.Set(&b);
  second.withChildren = false;
  helper.BeginObjectListDrag({}, nullptr, {});
  EXPECT_TRUE(started.empty());
  helper.BeginObjectListDrag({&first}, nullptr, {});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].text, L"Drums");
  helper.BeginObjectListDrag({&first, &second}, nullptr, {});
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1].text, L"2 objects");
  ASSERT_EQ(helper.Objects().size(), 2u);
  EXPECT_FALSE(helper.Objects()[1]->withChildren);
}

TEST_F(DragHelperTest, AnObjectDestroyedDuringTheDragLeavesAnEmptyEntry) {
  auto* folder = new Folder;
  helper.BeginObjectDrag(folder, nullptr, {});
  delete folder;
  ASSERT_EQ(helper.Objects().size(), 1u);
  EXPECT_EQ(helper.Objects()[0]->Get(), nullptr);
}

}  // namespace
