// The object commands on a tree of folders: the delete confirmation for
// each count case, deleting with and without the subtree, copy, cut and
// paste through a clipboard folder, and sorting by name.
#include "editor/objects/object_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "editor/objects/edit_object_properties.h"
#include "editor/objects/object_link_list.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::Owned;

Folder* NewFolder(LockToken& token, DatabaseObject& parent, const std::wstring& name) {
  auto* folder = new Folder();
  folder->SetName(token, name);
  folder->AttachChild(token, parent, nullptr);
  return folder;
}

std::vector<std::wstring> Names(const DatabaseObject& parent) {
  std::vector<std::wstring> names;
  for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling()) names.push_back(c->GetName());
  return names;
}

class ObjectCommandsTest : public ::testing::Test {
 protected:
  ObjectCommandsTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    synth = NewFolder(token, *root, L"Synth");
    NewFolder(token, *synth, L"Synth 1");
    NewFolder(token, *synth, L"Synth Drums");
    NewFolder(token, *root, L"Drums");
  }

  Owned<Folder> root{new Folder()};
  Owned<Folder> clipboard{new Folder()};
  Folder* synth = nullptr;
  std::vector<std::wstring> asked;
  bool answer = true;
  ObjectQuestion ask = [this](const std::wstring& caption, const std::wstring& text) {
    asked.push_back(caption + L"|" + text);
    return answer;
  };
};

TEST(DeleteConfirmationTexts, EachCountCaseHasItsSentence) {
  struct Case {
    int e, s;
    const wchar_t* caption;
    const wchar_t* text;
  };
  const Case cases[] = {
      {1, 0, L"Delete 'Keys'", L"Are you sure you want to delete 'Keys'?"},
      {3, 0, L"Delete Multiple Objects", L"Are you sure you want to delete 3 selected objects?"},
      {2, 1, L"Delete Multiple Objects", L"Are you sure you want to delete 2 selected objects and 1 child object?"},
      {2, 5, L"Delete Multiple Objects", L"Are you sure you want to delete 2 selected objects and 5 child objects?"},
      {1, 1, L"Delete Multiple Objects", L"Are you sure you want to delete 1 selected object and 1 child object?"},
      {1, 3, L"Delete Multiple Objects", L"Are you sure you want to delete 1 selected object and 3 child objects?"},
  };
  for (const Case& c : cases) {
    const DeleteConfirmation d = MakeDeleteConfirmation(c.e, c.s, L"Keys", false, 0, {});
    EXPECT_EQ(d.caption, c.caption) << c.e << " " << c.s;
    EXPECT_EQ(d.text, c.text) << c.e << " " << c.s;
  }
  EXPECT_EQ(MakeDeleteConfirmation(1, 0, L"Keys", true, 1, L"Take").text,
            L"Are you sure you want to delete 'Keys'?\n\nOther objects and events may link to this object. These links "
            L"will be disconnected.\n\nThe sound 'Take' contains unsaved changes that will be lost.");
  EXPECT_EQ(MakeDeleteConfirmation(2, 0, L"", true, 2, L"Take").text,
            L"Are you sure you want to delete 2 selected objects?\n\nOther objects and events may link to these "
            L"objects. These links will be disconnected.\n\n2 sounds contains unsaved changes that will be lost.");
}

TEST_F(ObjectCommandsTest, DeletingAFolderAloneKeepsItsChildrenAtItsPlace) {
  ObjectLinkList selection;
  selection.Add(synth, false);
  answer = false;
  DeleteObjects(selection, ask);
  EXPECT_EQ(Names(*root), (std::vector<std::wstring>{L"Synth", L"Drums"}));  // No: nothing deleted
  answer = true;
  DeleteObjects(selection, ask);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], L"Delete 'Synth'|Are you sure you want to delete 'Synth'?");
  EXPECT_EQ(Names(*root), (std::vector<std::wstring>{L"Synth 1", L"Synth Drums", L"Drums"}));
}

TEST_F(ObjectCommandsTest, DeletingASubtreeCountsItsChildren) {
  ObjectLinkList selection;
  selection.Add(synth, true);
  DeleteObjects(selection, ask);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find(L"1 selected object and 2 child objects?"), std::wstring::npos);
  EXPECT_EQ(Names(*root), std::vector<std::wstring>{L"Drums"});
}

TEST_F(ObjectCommandsTest, PastingTwiceGivesTwoIndependentCopies) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  ObjectLinkList selection;
  selection.Add(synth, true);
  CopyObjects(token, selection, *clipboard);
  EXPECT_EQ(Names(*clipboard), std::vector<std::wstring>{L"Synth"});
  DatabaseObject* drums = synth->NextSibling();
  PasteObjects(token, *clipboard, *drums, nullptr);
  PasteObjects(token, *clipboard, *drums, nullptr);
  ASSERT_EQ(Names(*drums), (std::vector<std::wstring>{L"Synth", L"Synth"}));
  DatabaseObject* first = drums->GetFirstChild();
  EXPECT_NE(first, first->NextSibling());
  EXPECT_EQ(Names(*first), (std::vector<std::wstring>{L"Synth 1", L"Synth Drums"}));
  first->GetFirstChild()->SetName(token, L"Changed");
  EXPECT_EQ(Names(*first->NextSibling()), (std::vector<std::wstring>{L"Synth 1", L"Synth Drums"}));
  EXPECT_EQ(Names(*synth), (std::vector<std::wstring>{L"Synth 1", L"Synth Drums"}));
}

TEST_F(ObjectCommandsTest, ACutAsksWithTheLockReleasedAndSkipsWhatVanishedMeanwhile) {
  ObjectRef watcher(true);  // a counted link: the cut must ask
  watcher.Set(synth);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  ObjectLinkList selection;
  selection.Add(synth, true);
  DatabaseObject* drums = synth->NextSibling();
  selection.Add(drums, true);
  bool lockHeldWhileAsked = true;
  ObjectQuestion question = [&](const std::wstring& caption, const std::wstring&) {
    lockHeldWhileAsked = ProjectLock::Global().HeldByCurrentThread();
    EXPECT_EQ(caption, L"Cut Objects");
    ProjectLockGuard other(ProjectLockGuard::Mode::Exclusive);
    drums->Delete(other);  // someone else deletes one of them meanwhile
    return true;
  };
  CutObjects(token, selection, *clipboard, question);
  EXPECT_FALSE(lockHeldWhileAsked);
  EXPECT_TRUE(token.IsHeld());
  EXPECT_TRUE(Names(*root).empty());
  EXPECT_EQ(Names(*clipboard), (std::vector<std::wstring>{L"Synth", L"Drums"}));
  EXPECT_EQ(watcher.Get(), nullptr);
}

TEST_F(ObjectCommandsTest, SortingKeepsEachParentsObjectsAmongThemselves) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* drums = synth->NextSibling();
  ObjectLinkList selection;
  for (const wchar_t* name : {L"b", L"A", L"ab", L"a", L"B"}) selection.Add(NewFolder(token, *root, name), false);
  for (const wchar_t* name : {L"z", L"Y"}) selection.Add(NewFolder(token, *drums, name), false);
  SortObjectsAlphabetically(token, selection);
  EXPECT_EQ(Names(*root), (std::vector<std::wstring>{L"Synth", L"Drums", L"A", L"a", L"ab", L"b", L"B"}));
  EXPECT_EQ(Names(*drums), (std::vector<std::wstring>{L"Y", L"z"}));
}

TEST_F(ObjectCommandsTest, RenamingSynthToKeysOffersToRenameItsChildMappings) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    while (DatabaseObject* child = synth->GetFirstChild()) child->Delete(token);
    for (const wchar_t* name : {L"Synth 1", L"Synth Drums", L"synth 3"}) {
      auto* map = new DeviceMap();
      map->SetName(token, name);
      map->AttachChild(token, *synth, nullptr);
    }
    NewFolder(token, *synth, L"Synth folder");  // not a mapping
  }
  ObjectRef ref;
  ref.Set(synth);
  const PropertiesDialogRun rename = [](DatabaseObject& object) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    object.SetName(token, L"Keys");
    return true;
  };
  EXPECT_TRUE(EditObjectProperties(ref, rename, ask));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], L"Rename Child Device Mappings|Do you want to rename the 2 device mappings that share the name "
                      L"of the folder?");
  EXPECT_EQ(Names(*synth), (std::vector<std::wstring>{L"Keys 1", L"Keys Drums", L"synth 3", L"Synth folder"}));

  // Cancel: no question.
  EXPECT_FALSE(EditObjectProperties(ref, [](DatabaseObject&) { return false; }, ask));
  EXPECT_EQ(asked.size(), 1u);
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
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Folder* folder = NewFolder(token, *root, L"Takes");
  std::vector<std::wstring> names;
  ObjectLinkList selection;
  for (int i = 0; i < 200; ++i) {
    const int key = (i * 37) % 23;
    const std::wstring name = (i % 3 == 0 ? L"Take" : i % 3 == 1 ? L"take" : L"TAKE") + std::wstring(key % 4, L'x') +
                        std::to_wstring(key % 5);
    names.push_back(name);
    selection.Add(NewFolder(token, *folder, name), false);
  }
  // Names equal but for their case sort equal: their order shows that
  // the sort keeps ties as the passes do.
  SortObjectsAlphabetically(token, selection);
  EXPECT_EQ(Names(*folder), PassesOrder(names));
}

}  // namespace
