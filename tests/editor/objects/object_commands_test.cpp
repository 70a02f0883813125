// Delete with its question, Sort Alphabetically and Move to New Folder on
// small project trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/objects/object_commands.h"
#include "model/arrangement/arrangement.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::Owned;

class ObjectCommandsTest : public tarvik_test::ModelTest {
 protected:
  DatabaseObject* Add(DatabaseObject* object, DatabaseObject& parent, const wchar_t* name) {
    object->AttachChild(token, parent, nullptr);
    object->SetName(token, name);
    return object;
  }
  DatabaseObject* AddFolder(DatabaseObject& parent, const wchar_t* name) { return Add(new Folder(), parent, name); }

  void Select(DatabaseObject* object, bool withChildren = true) {
    auto entry = std::make_unique<SelectedObjectEntry>();
    entry->object.Set(object);
    entry->withChildren = withChildren;
    selection.push_back(std::move(entry));
  }

  std::wstring Names(const DatabaseObject& parent) const {
    std::wstring names;
    for (const DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling()) {
      if (!names.empty()) names += L",";
      names += c->GetName();
      if (c->GetChildCount() > 0) names += L"(" + Names(*c) + L")";
    }
    return names;
  }

  Owned<Project> project{new Project()};
  SelectedObjectList selection;
};

TEST_F(ObjectCommandsTest, TheDeleteQuestionNamesOneObjectOrCountsObjectsAndChildren) {
  DatabaseObject* a = AddFolder(*project, L"A");
  DatabaseObject* b = AddFolder(*project, L"B");
  AddFolder(*a, L"a1");
  DatabaseObject* bs[3];
  for (DatabaseObject*& x : bs) x = AddFolder(*b, L"b");
  DatabaseObject* c = AddFolder(*project, L"C");
  struct Case {
    std::vector<std::pair<DatabaseObject*, bool>> picked;
    const wchar_t* caption;
    const wchar_t* text;
  } cases[] = {
      {{{c, true}}, L"Delete 'C'", L"Are you sure you want to delete 'C'?"},
      {{{a, false}}, L"Delete 'A'", L"Are you sure you want to delete 'A'?"},
      {{{a, true}}, L"Delete Multiple Objects", L"Are you sure you want to delete 1 selected object and 1 child object?"},
      {{{b, true}}, L"Delete Multiple Objects", L"Are you sure you want to delete 1 selected object and 3 child objects?"},
      {{{c, true}, {bs[0], true}}, L"Delete Multiple Objects", L"Are you sure you want to delete 2 selected objects?"},
      {{{a, true}, {c, true}}, L"Delete Multiple Objects",
       L"Are you sure you want to delete 2 selected objects and 1 child object?"},
      {{{a, true}, {b, true}}, L"Delete Multiple Objects",
       L"Are you sure you want to delete 2 selected objects and 4 child objects?"},
  };
  for (const Case& k : cases) {
    selection.clear();
    for (auto [object, withChildren] : k.picked) Select(object, withChildren);
    const DeleteQuestion question = PlanDeleteQuestion(token, selection);
    EXPECT_EQ(question.caption, k.caption);
    EXPECT_EQ(question.text, k.text);
  }
}

TEST_F(ObjectCommandsTest, TheQuestionWarnsOfLinksAndOfUnsavedSounds) {
  auto* sound = static_cast<Sound*>(Add(new Sound(token), *project, L"Kick"));
  // A new sound's content was never saved.
  Select(sound);
  sound->AddUse();
  EXPECT_EQ(PlanDeleteQuestion(token, selection).text,
            L"Are you sure you want to delete 'Kick'?\n\n"
            L"Other objects and events may link to this object. These links will be disconnected.\n\n"
            L"The sound 'Kick' contains unsaved changes that will be lost.");
  sound->DropUse();
}

TEST_F(ObjectCommandsTest, DeletingAsksFirstAndAnExpandedFolderHandsOnItsChildren) {
  DatabaseObject* a = AddFolder(*project, L"A");
  AddFolder(*a, L"a1");
  AddFolder(*a, L"a2");
  AddFolder(*project, L"B");
  Select(a, false);
  token.Release();
  std::wstring asked;
  EXPECT_FALSE(DeleteObjects(selection, [&](const std::wstring& caption, const std::wstring&) {
    asked = caption;
    return false;
  }));
  EXPECT_EQ(asked, L"Delete 'A'");
  EXPECT_EQ(Names(*project), L"A(a1,a2),B");
  EXPECT_TRUE(DeleteObjects(selection, [](const std::wstring&, const std::wstring&) { return true; }));
  EXPECT_EQ(Names(*project), L"a1,a2,B");
  // Nothing left to delete: no question.
  EXPECT_FALSE(DeleteObjects(selection, [](const std::wstring&, const std::wstring&) {
    ADD_FAILURE() << "asked";
    return true;
  }));
  token.AcquireExclusive();
}

TEST_F(ObjectCommandsTest, SortingKeepsEachParentsObjectsAmongTheirPlaces) {
  DatabaseObject* f = AddFolder(*project, L"f");
  DatabaseObject* x = AddFolder(*project, L"x");
  DatabaseObject* beta = AddFolder(*project, L"Beta");
  DatabaseObject* alp = AddFolder(*project, L"alp");
  DatabaseObject* alpha = AddFolder(*project, L"Alpha");
  DatabaseObject* z = AddFolder(*f, L"z");
  DatabaseObject* y = AddFolder(*f, L"Y");
  // In row order, f expanded.
  for (DatabaseObject* o : {z, y, x, beta, alp, alpha}) Select(o);
  SortObjectsAlphabetically(token, selection);
  EXPECT_EQ(Names(*project), L"f(Y,z),alp,Alpha,Beta,x");
}

TEST_F(ObjectCommandsTest, MoveToNewFolderTakesTheFirstPlaceOrLeavesNothingWhenCancelled) {
  DatabaseObject* a = AddFolder(*project, L"a");
  DatabaseObject* b = AddFolder(*project, L"b");
  DatabaseObject* c = AddFolder(*project, L"c");
  AddFolder(*project, L"d");
  for (DatabaseObject* o : {b, a, c}) Select(o);
  token.Release();
  EXPECT_EQ(MoveObjectsToNewFolder(selection, [](const ObjectRef&, const ObjectRef&) { return false; }), nullptr);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(Names(*project), L"a,b,c,d");
  }
  DatabaseObject* folder = MoveObjectsToNewFolder(selection, [](const ObjectRef& root, const ObjectRef& object) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    EXPECT_EQ(static_cast<DatabaseObject*>(object.Get())->GetName(), L"New folder");
    EXPECT_EQ(static_cast<DatabaseObject*>(root.Get())->GetType(), ObjectType::Project);
    static_cast<DatabaseObject*>(object.Get())->SetName(hold, L"Drums");
    return true;
  });
  ASSERT_NE(folder, nullptr);
  token.AcquireExclusive();
  EXPECT_EQ(Names(*project), L"Drums(b,a,c),d");
}

}  // namespace
