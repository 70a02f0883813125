// The program's properties command on the virtual display: a folder's
// name dialog, then the question whether its device mappings follow the
// new name; objects without a dialog open none.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "program/application/program_properties_dialogs.h"
#include "core/refs/object_ref.h"
#include "dialogs/properties/name_properties_dialog.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/tools/selection_filter.h"
#include "tests/gui/windows/dialog_steps_win32.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Builds a root holding the folder "Synth" with three device mappings. Two have names that begin
// with the folder's name and "Other" does not, so a rename can show both which mappings follow and
// which stay.
class ProgramPropertiesTest : public ::testing::Test {
 protected:
  ProgramPropertiesTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    root->SetName(token, L"Root");
    folder->AttachChild(token, *root, nullptr);
    folder->SetName(token, L"Synth");
    for (const wchar_t* name : {L"Synth 1", L"Synth Pads", L"Other"}) {
      auto* map = new DeviceMap();
      map->AttachChild(token, *folder, nullptr);
      map->SetName(token, name);
    }
    rootRef.Set(root.get());
    folderRef.Set(folder);
  }
  // Joins the folder's name and its children's names in sibling order with commas; the fresh tree
  // gives "Synth,Synth 1,Synth Pads,Other". It takes its own shared lock, so the tests call it
  // while they hold none.
  std::wstring Names() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    std::wstring names = folder->GetName();
    for (const DatabaseObject* c = folder->GetFirstChild(); c != nullptr; c = c->NextSibling())
      names += L"," + c->GetName();
    return names;
  }

  Owned<Folder> root{new Folder()};
  // A plain pointer, because the constructor attaches the folder below root.
  Folder* folder = new Folder();
  ObjectRef rootRef, folderRef;
};

TEST_F(ProgramPropertiesTest, RenamingAFolderOffersToRenameTheMappingsThatShareItsName) {
  // No has to come first: it leaves the mappings as they were, so resetting the folder's name
  // alone restores the tree for the Yes round.
  for (const int answer : {IDNO, IDYES}) {
    bool asked = false;
    DialogSteps steps({[] {
                         HWND dialog = FindWindowW(nullptr, L"Folder Properties");
                         ASSERT_NE(dialog, nullptr);
                         SetDlgItemTextW(dialog, FolderPropertiesDialog::kNameId, L"Keys");
                         PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       },
                       [&asked, answer] {
                         HWND question = FindWindowW(nullptr, L"Rename Child Device Mappings");
                         ASSERT_NE(question, nullptr);
                         // A failed ASSERT leaves only its own step, so this flag tells the test
                         // body that the question was really found.
                         asked = true;
                         PostMessageW(question, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
                       }});
    EXPECT_TRUE(EditPropertiesInProgram(rootRef, folderRef, nullptr));
    EXPECT_TRUE(asked);
    if (answer == IDNO) {
      EXPECT_EQ(Names(), L"Keys,Synth 1,Synth Pads,Other");
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      folder->SetName(token, L"Synth");
    }
  }
  // Yes swaps just the leading "Synth" for "Keys" and keeps the rest, so "Synth Pads" becomes
  // "Keys Pads".
  EXPECT_EQ(Names(), L"Keys,Keys 1,Keys Pads,Other");
}

TEST_F(ProgramPropertiesTest, AnObjectWithoutADialogOrOneThatIsGoneOpensNone) {
  // A selection filter has no properties dialog.
  ObjectRef filterRef, gone;
  {
    // The block ends the exclusive lock before the properties command runs.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* filter = new SelectionFilter();
    filter->AttachChild(token, *root, nullptr);
    filterRef.Set(filter);
  }
  EXPECT_FALSE(EditPropertiesInProgram(rootRef, filterRef, nullptr));
  // This reference was never set, so it stands for an object that no longer exists.
  EXPECT_FALSE(EditPropertiesInProgram(rootRef, gone, nullptr));
}

}  // namespace
