// Object items of selector menus: ids from the first id, folder sub-menus
// relative to the deepest folder that holds every object, and columns.
#include "gui/views/object_selector_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/objects/folder.h"
#include "model/project/project.h"
#include "tests/gui/windows/recording_menu_sink.h"

namespace {

class ObjectSelectorMenuTest : public ::testing::Test {
 protected:
  ~ObjectSelectorMenuTest() override {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->Detach(token);
  }
  Folder* Add(DatabaseObject& parent, const std::wstring& name) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    made.push_back(std::make_unique<Folder>());
    made.back()->SetName(token, name);
    made.back()->AttachChild(token, parent, nullptr);
    return made.back().get();
  }
  std::vector<std::wstring> Build(const std::vector<DatabaseObject*>& objects, std::size_t start = 0) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      ObjectSelectorMenu::AddObjectItems(menu, 100, token, &project, objects, start);
    }
    return sink.log;
  }
  std::vector<DatabaseObject*> Flat(int count) {
    std::vector<DatabaseObject*> objects;
    for (int i = 0; i < count; ++i) objects.push_back(Add(project, L"o" + std::to_wstring(i)));
    return objects;
  }
  static std::vector<std::wstring> Breaks(const std::vector<std::wstring>& log) {
    std::vector<std::wstring> breaks;
    for (const std::wstring& line : log)
      if (line.ends_with(L" |")) breaks.push_back(line);
    return breaks;
  }

  Project project;
  std::vector<std::unique_ptr<Folder>> made;
};

using MenuLines = std::vector<std::wstring>;

TEST_F(ObjectSelectorMenuTest, FortyEightObjectsFillOneColumnFortyNineMakeColumnsOfThirtyTwo) {
  const auto objects = Flat(49);
  EXPECT_TRUE(Breaks(Build({objects.begin(), objects.end() - 1})).empty());
  const MenuLines log = Build(objects);
  EXPECT_EQ(Breaks(log), (MenuLines{L"1:132 o32 |"}));
  EXPECT_EQ(log.front(), L"1:100 o0");
  EXPECT_EQ(log.size(), 49u);
  // Items after a start index open a new column at once.
  EXPECT_EQ(Breaks(Build(objects, 40)), (MenuLines{L"1:140 o40 |"}));
}

TEST_F(ObjectSelectorMenuTest, FoldersBecomeSubMenusBelowTheDeepestCommonFolder) {
  Folder* outer = Add(project, L"Outer");
  Folder* drums = Add(*outer, L"Drums & Bass");
  Folder* keys = Add(*outer, L"Keys");
  Folder* kick = Add(*drums, L"Kick");
  Folder* snare = Add(*drums, L"Snare");
  Folder* piano = Add(*keys, L"Piano");
  Folder* loose = Add(*outer, L"Loose");
  EXPECT_EQ(Build({kick, snare, piano, loose}),
            (MenuLines{L"2:100 Kick", L"2:101 Snare", L"1:[2] Drums && Bass", L"3:102 Piano", L"1:[3] Keys",
                       L"1:103 Loose"}));
  // A single object stands at the top level.
  EXPECT_EQ(Build({piano}), (MenuLines{L"1:100 Piano"}));
}

TEST_F(ObjectSelectorMenuTest, ObjectsDeeperThanThirtyOneFoldersGetTheirNearestThirtyOne) {
  DatabaseObject* at = Add(project, L"top");
  Folder* sibling = Add(project, L"sibling");
  for (int level = 0; level < 40; ++level) at = Add(*at, L"f" + std::to_wstring(level));
  const MenuLines log = Build({at, sibling});
  int subMenus = 0;
  for (const std::wstring& line : log)
    if (line.find(L":[") != std::wstring::npos) ++subMenus;
  EXPECT_EQ(subMenus, 31);
  EXPECT_NE(std::find(log.begin(), log.end(), L"1:[2] f8"), log.end());
  EXPECT_EQ(log.back(), L"1:101 sibling");
}

}  // namespace
