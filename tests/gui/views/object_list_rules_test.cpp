#include <gtest/gtest.h>

#include "gui/views/object_drop_rules.h"
#include "gui/views/object_list_geometry.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

TEST(ObjectListGeometryTest, RowCacheHoldsTheRowsOnScreen) {
  const struct {
    int height, rowHeight, size;
  } cases[] = {{100, 16, 8}, {97, 16, 7}, {96, 16, 7}, {16, 16, 2}, {1, 16, 1}, {0, 16, 0}, {-5, 16, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ObjectListRowCacheSize(c.height, c.rowHeight), c.size) << c.height << "/" << c.rowHeight;
}

TEST(ObjectListGeometryTest, TheIntoBandIsTheMiddleHalfOfARow) {
  for (int offset = 0; offset < 16; ++offset)
    EXPECT_EQ(IsInObjectListIntoBand(offset, 16), offset >= 4 && offset <= 11) << offset;
}

class ObjectDropRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    outer.AttachChild(token, project, nullptr);
    inner.AttachChild(token, outer, nullptr);
    sibling.AttachChild(token, project, nullptr);
    foreign.AttachChild(token, otherProject, nullptr);
  }
  void Drag(DatabaseObject* object) {
    dragged.push_back(std::make_unique<SelectedObjectEntry>());
    dragged.back()->object.Set(object);
  }

  Project project, otherProject;
  Folder outer, inner, sibling, foreign;
  std::vector<std::unique_ptr<SelectedObjectEntry>> dragged;
};

TEST_F(ObjectDropRulesTest, AFolderNeverGoesIntoItselfOrItsDescendants) {
  Drag(&outer);
  EXPECT_FALSE(CanMoveObjectsUnder(inner, dragged));
  EXPECT_FALSE(CanMoveObjectsUnder(outer, dragged));
  EXPECT_TRUE(CanMoveObjectsUnder(sibling, dragged));
}

TEST_F(ObjectDropRulesTest, ObjectsOfAnotherProjectOrNoneAtAllAreRefused) {
  EXPECT_FALSE(CanMoveObjectsUnder(sibling, dragged));
  Drag(nullptr);  // destroyed during the drag
  EXPECT_FALSE(CanMoveObjectsUnder(sibling, dragged));
  Drag(&inner);
  EXPECT_TRUE(CanMoveObjectsUnder(sibling, dragged));
  Drag(&foreign);
  EXPECT_FALSE(CanMoveObjectsUnder(sibling, dragged));
}

}  // namespace
