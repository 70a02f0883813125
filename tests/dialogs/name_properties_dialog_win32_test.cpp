// The Folder and Device Definition Properties on the virtual display:
// renaming marks the object and its unmarked ancestors modified, each
// once, and emits one name change; an unchanged OK writes nothing; each
// class opens where one of its dialogs was last closed in this run.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/properties/create_properties_dialog.h"
#include "dialogs/properties/name_properties_dialog.h"
#include "model/devices/device_definition.h"
#include "model/objects/folder.h"
#include "model/sequences/sequence.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/gui/windows/dialog_steps_win32.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Builds the tree root, parent, folder, so that a change to the folder has two ancestors to mark.
// Only root is held by an Owned pointer; the other two are plain pointers to objects attached
// below it.
class NamePropertiesDialogTest : public DialogWindowTest {
 protected:
  NamePropertiesDialogTest() {
    // The last position is kept per class and outlives the dialogs, so without this a test would
    // depend on the ones run before it.
    FolderPropertiesDialog::ForgetLastPosition();
    DeviceDefinitionPropertiesDialog::ForgetLastPosition();
    // The exclusive lock lasts to the end of the constructor and is released before a test opens a
    // dialog.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    root->SetName(token, L"Root");
    parent->AttachChild(token, *root, nullptr);
    parent->SetName(token, L"Parent");
    folder->AttachChild(token, *parent, nullptr);
    folder->SetName(token, L"Folder");
    // Comes after the edits above, so that their marks do not remain. The tests count changes of
    // the mark and need the tree to start unmodified.
    root->MarkModified(token, false);
  }
  static std::wstring FieldText(HWND dialog, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, id, text, 256);
    return text;
  }
  // Posted, not sent, so the step that presses the button returns before the dialog handles the
  // click and closes.
  static void Press(HWND dialog, int id) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  Owned<Folder> root{new Folder()};
  Folder* parent = new Folder();
  Folder* folder = new Folder();
};

TEST_F(NamePropertiesDialogTest, RenamingMarksTheAncestorsOnceAndEmitsOnce) {
  // The probes are connected after the fixture's own renaming, so they count only what the dialog
  // does.
  SignalProbe rootMarked(root->ModifiedChanged), parentMarked(parent->ModifiedChanged),
      folderMarked(folder->ModifiedChanged), renamed(folder->NameChanged);
  FolderPropertiesDialog dialog(*folder);
  std::wstring shown;
  // The steps run inside the modal loop, so they have to be set up before RunModalDialog is
  // called.
  DialogSteps steps({[&] {
    shown = FieldText(H(dialog), FolderPropertiesDialog::kNameId);
    SetDlgItemTextW(H(dialog), FolderPropertiesDialog::kNameId, L"Drums");
    Press(H(dialog), IDOK);
  }});
  EXPECT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(shown, L"Folder");
  EXPECT_EQ(folder->GetName(), L"Drums");
  EXPECT_TRUE(root->IsModified());
  EXPECT_EQ(rootMarked.count, 1);
  EXPECT_EQ(parentMarked.count, 1);
  EXPECT_EQ(folderMarked.count, 1);
  EXPECT_EQ(renamed.count, 1);
}

TEST_F(NamePropertiesDialogTest, AnUnchangedOkOrACancelWritesNothing) {
  SignalProbe folderMarked(folder->ModifiedChanged), renamed(folder->NameChanged);
  // Two ways to write nothing: OK with the name untouched, and Cancel after typing another one.
  // The probes span both rounds, so a count of zero covers each.
  for (int button : {IDOK, IDCANCEL}) {
    FolderPropertiesDialog dialog(*folder);
    DialogSteps steps({[&] {
      if (button == IDCANCEL) SetDlgItemTextW(H(dialog), FolderPropertiesDialog::kNameId, L"Dropped");
      Press(H(dialog), button);
    }});
    EXPECT_EQ(RunModalDialog(dialog, main.get()), button);
  }
  EXPECT_EQ(folder->GetName(), L"Folder");
  EXPECT_FALSE(root->IsModified());
  EXPECT_EQ(folderMarked.count, 0);
  EXPECT_EQ(renamed.count, 0);
}

// Three dialogs in turn: a folder's, which is moved and cancelled, a device definition's, and a
// folder's again. The second shows that the position is not shared between classes, the third that
// it is used again.
TEST_F(NamePropertiesDialogTest, EachClassOpensWhereItsLastDialogWasClosed) {
  Owned<DeviceDefinition> definition(new DeviceDefinition());
  RECT firstFolder{}, secondFolder{}, firstDefinition{};
  {
    FolderPropertiesDialog dialog(*folder);
    DialogSteps steps({[&] {
      firstFolder = FrameOf(H(dialog));
      // SWP_NOSIZE makes the two zeros for width and height ignored, so only the position changes.
      SetWindowPos(H(dialog), nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      Press(H(dialog), IDCANCEL);
    }});
    RunModalDialog(dialog, main.get());
  }
  // Cancel records the position too, not just OK.
  EXPECT_EQ(FolderPropertiesDialog::LastPosition(), (Point{40, 50}));
  {
    DeviceDefinitionPropertiesDialog dialog(*definition);
    DialogSteps steps({[&] {
      firstDefinition = FrameOf(H(dialog));
      Press(H(dialog), IDCANCEL);
    }});
    RunModalDialog(dialog, main.get());
  }
  {
    FolderPropertiesDialog dialog(*folder);
    // With this value the name field is expected to have the focus once the dialog is open.
    dialog.startFocus = 0;
    bool nameFocused = false;
    DialogSteps steps({[&] {
      secondFolder = FrameOf(H(dialog));
      nameFocused = GetFocus() == GetDlgItem(H(dialog), FolderPropertiesDialog::kNameId);
      Press(H(dialog), IDOK);
    }});
    RunModalDialog(dialog, main.get());
    EXPECT_TRUE(nameFocused);
  }
  EXPECT_NE(firstFolder.left, 40);  // centred over the main window at first
  EXPECT_EQ(secondFolder.left, 40);
  EXPECT_EQ(secondFolder.top, 50);
  EXPECT_NE(firstDefinition.left, 40) << "the other class keeps its own position";
}

// A dynamic_cast gives null for any other dialog class, so each check fails if the factory picks
// the wrong one. The dialogs are temporaries that end with their statement and are never shown.
TEST_F(NamePropertiesDialogTest, EachTypeGetsItsOwnPropertiesDialog) {
  Owned<DeviceDefinition> definition(new DeviceDefinition());
  // Declared before the lock but filled after it, because the constructor of Sequence takes the
  // token. The guard is destroyed first, so the sequence goes after the lock is released.
  Owned<Sequence> sequence;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  sequence.reset(new Sequence(token));
  EXPECT_NE(dynamic_cast<FolderPropertiesDialog*>(CreatePropertiesDialog(token, root.get(), *folder).get()), nullptr);
  EXPECT_NE(dynamic_cast<DeviceDefinitionPropertiesDialog*>(CreatePropertiesDialog(token, root.get(), *definition).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<SequencePropertiesDialog*>(CreatePropertiesDialog(token, root.get(), *sequence).get()),
            nullptr);
}

}  // namespace
