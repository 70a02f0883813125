/*
 * Checks the list of open projects: finding one by its file path, closing one or all, and the
 * pointer to the current list. The fixture adds projects under a short exclusive lock and keeps
 * plain pointers, while the list deletes what it closes. CloseAll gets no token, so these tests
 * call it with no guard of their own in scope.
 */
#include "model/project/open_project_list.h"

#include <gtest/gtest.h>

#include "model/objects/folder.h"
#include "model/project/project.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

class OpenProjectListTest : public ::testing::Test {
 protected:
  Project* Open(const std::wstring& path) {
    // Held only for this call, so that CloseAll can lock for itself later.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* p = new Project();
    p->SetFilePath(token, path);
    auto* f = new Folder();
    f->AttachChild(token, *p, nullptr);
    list.Add(token, p);
    return p;
  }
  OpenProjectList list;
};

TEST_F(OpenProjectListTest, FindsTheSameFileHoweverItsPathIsSpelled) {
  Project* a = Open(L"C:\\Music\\A.tvk");
  Project* b = Open(L"C:\\Music\\B.tvk");
  EXPECT_EQ(list.FindByFilePath(L"C:\\Music\\B.tvk"), b);
  EXPECT_EQ(list.FindByFilePath(L"C:\\Music\\A.tvk"), a);
  EXPECT_EQ(list.FindByFilePath(L"c:\\music\\a.tvk"), a);
  EXPECT_EQ(list.FindByFilePath(L"C:\\Music\\Old\\..\\.\\A.tvk"), a);
  // Covers forward slashes, a doubled separator and a trailing blank at once.
  EXPECT_EQ(list.FindByFilePath(L"C:/Music//A.tvk "), a);
  // The file name alone is not enough; the folder has to match too.
  EXPECT_EQ(list.FindByFilePath(L"C:\\Music\\Old\\A.tvk"), nullptr);
  EXPECT_EQ(list.FindByFilePath(L"C:\\Musi\\A.tvk"), nullptr);
  EXPECT_EQ(list.FindByFilePath(L""), nullptr) << "every project here was saved";
}

TEST_F(OpenProjectListTest, CloseKeepsTheOrderOfTheOthers) {
  Project* a = Open(L"A");
  Project* b = Open(L"B");
  Project* c = Open(L"C");
  SignalProbe changed(list.Changed);
  // A reference that reads null once its object is deleted, so b itself need not be touched.
  ObjectRef watch;
  watch.Set(b);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    list.Close(token, b);
    // Lives on the stack, so Close must not delete it.
    Project stranger;
    list.Close(token, &stranger);  // not in the list: nothing
  }
  EXPECT_EQ(watch.Get(), nullptr);  // deleted
  EXPECT_EQ(list.Projects(), (std::vector<Project*>{a, c}));
  EXPECT_EQ(changed.count, 1);
}

TEST_F(OpenProjectListTest, CloseAll) {
  SignalProbe changed(list.Changed);
  list.CloseAll();
  EXPECT_EQ(changed.count, 0);  // empty: nothing to do, no lock taken
  Open(L"A");
  Open(L"B");
  EXPECT_EQ(changed.count, 2);
  const std::uint32_t stamp = ProjectWriteStamp.load();
  list.CloseAll();
  EXPECT_EQ(list.Count(), 0u);
  // One signal covers both closed projects: two from opening plus one.
  EXPECT_EQ(changed.count, 3);
  EXPECT_NE(ProjectWriteStamp.load(), stamp);
}

TEST_F(OpenProjectListTest, DestroyingTheListUnregistersIt) {
  {
    // The inner scope destroys the list before the last check.
    OpenProjectList registered;
    SetCurrentOpenProjectList(&registered);
    EXPECT_EQ(CurrentOpenProjectList(), &registered);
  }
  EXPECT_EQ(CurrentOpenProjectList(), nullptr);
}

}  // namespace
