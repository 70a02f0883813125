// The Notes Region Properties on the virtual display: what it shows of a
// descriptor, what OK stores and signals, and how it looks.
#include <gtest/gtest.h>

#include <string>

#include "editor/profiles/notes_region_type.h"
#include "regions/notes/notes_region_dialog.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

using ScriptedNotesDialog = ScriptedDialog<NotesRegionPropertiesDialog>;
using D = NotesRegionPropertiesDialog;

// CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected. That is also what pencilCtrl
// and altDouble start with, so a combo box without a selection fails the checks.
int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

class NotesRegionDialogTest : public DialogWindowTest {};

// The script reads the controls into locals while the dialog is open, takes the picture and only
// then edits. The checks wait until RunModalDialog has returned, when the stored answer can be
// read from the region.
TEST_F(NotesRegionDialogTest, ShowsTheDescriptorAndStoresTheAnswerInOrder) {
  NotesRegionType region;
  region.ghostEventOpacity = 40;
  region.highlightScale = false;
  region.pencilCtrlClick = NotesHeaderAction::kRewind;
  SignalProbe changed(region.Changed);
  std::wstring opacity, maxHeight;
  // Both start as the opposite of what is expected, so a script that did not run cannot pass.
  bool scale = true, clone = false;
  int pencilCtrl = -1, altDouble = -1, headerItems = 0, noteItems = 0;
  ShotComparison shot;
  ScriptedNotesDialog dialog(
      [&](ScriptedNotesDialog& d) {
        opacity = ControlText(d.Control(D::kGhostOpacityId));
        maxHeight = ControlText(d.Control(D::kMaxHeightId));
        scale = SendMessageW(d.Control(D::kLookIds[5]), BM_GETCHECK, 0, 0) == BST_CHECKED;
        clone = SendMessageW(d.Control(D::kPencilCloneId), BM_GETCHECK, 0, 0) == BST_CHECKED;
        pencilCtrl = Selection(d.Control(D::kActionIds[6]));
        altDouble = Selection(d.Control(D::kActionIds[9]));
        // One combo box of each kind is counted: action 0 offers the 14 header actions, action 8
        // the 5 note actions.
        headerItems = static_cast<int>(SendMessageW(d.Control(D::kActionIds[0]), CB_GETCOUNT, 0, 0));
        noteItems = static_cast<int>(SendMessageW(d.Control(D::kActionIds[8]), CB_GETCOUNT, 0, 0));
        // Taken before the edits below, so the reference picture shows the descriptor as set up
        // above, with opacity 40 and maximum height 9999.
        shot = d.Shot("notes_region_dialog");
        // Heights 80 and 50 become 80 and 80; one look and the opacity
        // change; an action and a click setting change without a signal.
        SetWindowTextW(d.Control(D::kMinHeightId), L"80");
        SetWindowTextW(d.Control(D::kMaxHeightId), L"50");
        SetWindowTextW(d.Control(D::kGhostOpacityId), L"70");
        SendMessageW(d.Control(D::kLookIds[1]), BM_SETCHECK, BST_UNCHECKED, 0);
        SendMessageW(d.Control(D::kDoubleClickDeleteId), BM_SETCHECK, BST_UNCHECKED, 0);
        // Entry 4 is the last of the five note actions and comes back as kDelete in eventAltClick.
        d.Choose(D::kActionIds[8], 4, true);
        d.CanAccept();
      },
      region);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(opacity, L"40");
  EXPECT_EQ(maxHeight, L"9999");
  EXPECT_FALSE(scale);
  EXPECT_TRUE(clone);
  EXPECT_EQ(pencilCtrl, static_cast<int>(NotesHeaderAction::kRewind));
  EXPECT_EQ(altDouble, static_cast<int>(NotesEventAction::kSizeProp));
  EXPECT_EQ(headerItems, 14);
  EXPECT_EQ(noteItems, 5);
  EXPECT_EQ(region.minHeight, 80);
  EXPECT_EQ(region.maxHeight, 80);
  EXPECT_EQ(region.ghostEventOpacity, 70);
  EXPECT_FALSE(region.colorizeNotes);
  EXPECT_FALSE(region.doubleClickDelete);
  EXPECT_EQ(region.eventAltClick, NotesEventAction::kDelete);
  // Minimum, maximum, the maximum raised to the minimum, the opacity and
  // the colour flag.
  EXPECT_EQ(changed.count, 5);
  // The size is asserted first, because a count of differing pixels means nothing between pictures
  // of different sizes.
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
