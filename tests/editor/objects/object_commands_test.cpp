// Delete with its question, Sort Alphabetically, Move to New Folder, Copy,
// Cut and Paste through a clipboard folder, and the properties command on
// small project trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "editor/objects/edit_object_properties.h"
#include "editor/objects/object_clipboard.h"
#include "editor/objects/object_commands.h"
#include "model/devices/device_map.h"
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

TEST_F(ObjectCommandsTest, PastingTwiceGivesTwoIndependentCopies) {
  Owned<Folder> clipboard{new Folder()};
  DatabaseObject* synth = AddFolder(*project, L"Synth");
  AddFolder(*synth, L"Synth 1");
  AddFolder(*synth, L"Synth Drums");
  DatabaseObject* drums = AddFolder(*project, L"Drums");
  Select(synth);
  CopyObjects(token, selection, *clipboard);
  EXPECT_EQ(Names(*clipboard), L"Synth(Synth 1,Synth Drums)");
  PasteObjects(token, *clipboard, *drums, nullptr);
  PasteObjects(token, *clipboard, *drums, nullptr);
  EXPECT_EQ(Names(*drums), L"Synth(Synth 1,Synth Drums),Synth(Synth 1,Synth Drums)");
  DatabaseObject* first = drums->GetFirstChild();
  first->GetFirstChild()->SetName(token, L"Changed");
  EXPECT_EQ(Names(*first->NextSibling()), L"Synth 1,Synth Drums");
  EXPECT_EQ(Names(*synth), L"Synth 1,Synth Drums");
}

TEST_F(ObjectCommandsTest, ACutAsksWithTheLockReleasedAndSkipsWhatVanishedMeanwhile) {
  Owned<Folder> clipboard{new Folder()};
  DatabaseObject* synth = AddFolder(*project, L"Synth");
  DatabaseObject* drums = AddFolder(*project, L"Drums");
  ObjectRef watcher(true);  // a counted link: the cut must ask
  watcher.Set(synth);
  Select(synth);
  Select(drums);
  bool lockHeldWhileAsked = true;
  const ObjectQuestion question = [&](const std::wstring& caption, const std::wstring&) {
    lockHeldWhileAsked = ProjectLock::Global().HeldByCurrentThread();
    EXPECT_EQ(caption, L"Cut Objects");
    ProjectLockGuard other(ProjectLockGuard::Mode::Exclusive);
    drums->Delete(other);  // someone else deletes one of them meanwhile
    return true;
  };
  CutObjects(token, selection, *clipboard, question);
  EXPECT_FALSE(lockHeldWhileAsked);
  EXPECT_TRUE(token.IsHeld());
  EXPECT_EQ(Names(*project), L"");
  EXPECT_EQ(Names(*clipboard), L"Synth,Drums");
  EXPECT_EQ(watcher.Get(), nullptr);
}

// The order the neighbour-swap passes give, for comparison.
std::vector<std::wstring> PassesOrder(std::vector<std::wstring> names) {
  auto after = [](const std::wstring& a, const std::wstring& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (std::towlower(a[i]) != std::towlower(b[i])) return std::towlower(a[i]) > std::towlower(b[i]);
    return a.size() > b.size();
  };
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
      if (after(names[i], names[i + 1])) {
        std::swap(names[i], names[i + 1]);
        swapped = true;
      }
  }
  return names;
}

TEST_F(ObjectCommandsTest, SortingGivesTheOrderOfNeighbourSwapPassesOnTies) {
  DatabaseObject* folder = AddFolder(*project, L"Takes");
  std::vector<std::wstring> names;
  for (int i = 0; i < 200; ++i) {
    const int key = (i * 37) % 23;
    const std::wstring name = (i % 3 == 0 ? L"Take" : i % 3 == 1 ? L"take" : L"TAKE") + std::wstring(key % 4, L'x') +
                              std::to_wstring(key % 5);
    names.push_back(name);
    Select(AddFolder(*folder, name.c_str()), false);
  }
  // Names equal but for their case sort equal: their order shows that the
  // sort keeps ties as the passes do.
  SortObjectsAlphabetically(token, selection);
  std::vector<std::wstring> sorted;
  for (const DatabaseObject* c = folder->GetFirstChild(); c != nullptr; c = c->NextSibling())
    sorted.push_back(c->GetName());
  EXPECT_EQ(sorted, PassesOrder(names));
}

TEST_F(ObjectCommandsTest, RenamingSynthToKeysOffersToRenameItsChildMappings) {
  DatabaseObject* synth = AddFolder(*project, L"Synth");
  for (const wchar_t* name : {L"Synth 1", L"Synth Drums", L"synth 3"}) Add(new DeviceMap(), *synth, name);
  AddFolder(*synth, L"Synth folder");  // not a mapping
  std::vector<std::wstring> asked;
  const ObjectQuestion ask = [&](const std::wstring& caption, const std::wstring& text) {
    asked.push_back(caption + L"|" + text);
    return true;
  };
  ObjectRef ref;
  ref.Set(synth);
  token.Release();
  const PropertiesDialogRun rename = [](DatabaseObject& object) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    object.SetName(hold, L"Keys");
    return true;
  };
  EXPECT_TRUE(EditObjectProperties(ref, rename, ask));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], L"Rename Child Device Mappings|Do you want to rename the 2 device mappings that share the name "
                      L"of the folder?");
  // Cancel: no question.
  EXPECT_FALSE(EditObjectProperties(ref, [](DatabaseObject&) { return false; }, ask));
  EXPECT_EQ(asked.size(), 1u);
  token.AcquireExclusive();
  EXPECT_EQ(Names(*synth), L"Keys 1,Keys Drums,synth 3,Synth folder");
}

}  // namespace
