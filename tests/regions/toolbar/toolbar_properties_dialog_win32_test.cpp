// The Toolbar Region Properties on the virtual display: what its lists show
// of a toolbar, what its buttons do to the Layout list, what Apply, OK and
// Cancel store, and how it looks.
#include "regions/toolbar/toolbar_properties_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/profiles/toolbar_grouping.h"
#include "editor/profiles/toolbar_region_type.h"
#include "gui/skin/skin_bitmaps.h"
#include "tests/dialogs/dialog_test_window_win32.h"

using namespace tarvik_test;

namespace {

using Dialog = ToolbarRegionPropertiesDialog;
using ScriptedToolbarDialog = ScriptedDialog<Dialog>;

// Looked up in the catalogue to find its row, so the test doesn't rest on a fixed row number.
constexpr std::int32_t kUndoElement = 65734;

std::vector<std::wstring> Texts(const ToolbarCatalogueList& list) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetItemText(i));
  return texts;
}

// LB_SETSEL with index -1 clears the whole selection of a multiple-selection list. The caret goes
// to the first given row, because selecting a row this way doesn't by itself make it the current
// one. With no rows given the caret stays where it was.
void SelectOnly(ScriptedToolbarDialog& d, int listId, std::vector<int> rows) {
  const HWND list = d.Control(listId);
  SendMessageW(list, LB_SETSEL, FALSE, -1);
  for (const int row : rows) SendMessageW(list, LB_SETSEL, TRUE, row);
  if (!rows.empty()) SendMessageW(list, LB_SETCARETINDEX, static_cast<WPARAM>(rows.front()), FALSE);
}

bool ApplyEnabled(ScriptedToolbarDialog& d) { return IsWindowEnabled(d.Control(Dialog::kApplyId)) != FALSE; }

class ToolbarPropertiesDialogTest : public DialogWindowTest {
 protected:
  ToolbarPropertiesDialogTest() {
    // Loaded before a dialog opens, since the first test compares its picture pixel by pixel.
    ProgramSkin().Load();
    const auto grouping = ToolbarGrouping(toolbar_element::kSequenceEditGrouping);
    toolbar.elementIds.assign(grouping.begin(), grouping.end());
    // A maximum above the minimum means the height isn't fixed yet, so a test can tell when
    // storing has fixed it.
    toolbar.maxHeight = 60;
  }
  ToolbarRegionType toolbar;
};

TEST_F(ToolbarPropertiesDialogTest, ListsTheToolbarAndTheCatalogueAndLooksAsDrawn) {
  int layoutRows = 0, layoutEnd = 0, elementRows = 0, headings = 0;
  std::wstring height;
  // Starts as the opposite of what is expected, so a script that never ran can't pass the check.
  bool applyAtStart = true;
  ShotComparison shot;
  // The controls exist only while the dialog is open, so the script gathers values and the checks
  // follow after the modal run. A failing ASSERT inside the script would leave just the lambda.
  ScriptedToolbarDialog dialog(
      [&](ScriptedToolbarDialog& d) {
        layoutRows = d.Layout().GetCount();
        layoutEnd = static_cast<int>(SendMessageW(d.Control(Dialog::kLayoutId), LB_GETCOUNT, 0, 0));
        elementRows = d.Elements().GetCount();
        // Headings are catalogue rows with the id 0; they are part of the 56 rows.
        for (int i = 0; i < elementRows; ++i) headings += d.Elements().EntryAt(i)->id == 0 ? 1 : 0;
        height = ControlText(d.Control(Dialog::kHeightId));
        applyAtStart = ApplyEnabled(d);
        shot = d.Shot("toolbar_properties_dialog");
      },
      toolbar);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(layoutRows, 26);
  // The list box has one row more than the Layout list reports: the empty row, where Insert
  // appends.
  EXPECT_EQ(layoutEnd, 27);  // the empty row
  EXPECT_EQ(elementRows, 56);
  EXPECT_EQ(headings, 6);
  EXPECT_EQ(height, L"0");
  EXPECT_FALSE(applyAtStart);
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

TEST_F(ToolbarPropertiesDialogTest, ButtonsEditTheLayoutAndOkStoresIt) {
  toolbar.elementIds = {65723, 65724, 65725};  // Separator, Space, Slice
  std::vector<std::vector<std::wstring>> steps;
  std::vector<bool> applied;
  ScriptedToolbarDialog dialog(
      [&](ScriptedToolbarDialog& d) {
        // Called after each step, so the rows and the state of Apply can be compared as a sequence
        // once the dialog has closed.
        const auto record = [&] {
          steps.push_back(Texts(d.Layout()));
          applied.push_back(ApplyEnabled(d));
        };
        SelectOnly(d, Dialog::kLayoutId, {});
        d.Click(Dialog::kRemoveId);  // nothing selected: nothing changes
        record();
        SelectOnly(d, Dialog::kLayoutId, {3});  // the empty row
        // Rows of the Elements list carry their catalogue entry's pointer as item data, which
        // finds the row for Undo wherever it stands.
        SelectOnly(d, Dialog::kElementsId, {d.Elements().FindItemData(reinterpret_cast<std::intptr_t>(
                                                 ToolbarCatalogueEntryFor(kUndoElement)))});
        d.Click(Dialog::kInsertId);
        record();
        // Rows 1 and 3 are Space and Undo. Moving up joins them into one block that starts at row
        // 0, ahead of Separator and Slice button.
        SelectOnly(d, Dialog::kLayoutId, {1, 3});
        d.Click(Dialog::kMoveUpId);
        record();
        SelectOnly(d, Dialog::kLayoutId, {0});
        d.Click(Dialog::kRemoveId);
        record();
        // This script never clicks Apply, so the elements and the height checked below weren't
        // stored by that button.
        d.CanAccept();
      },
      toolbar);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  const std::vector<std::vector<std::wstring>> want = {
      {L"Separator", L"Space", L"Slice button"},
      {L"Separator", L"Space", L"Slice button", L"Undo"},
      {L"Space", L"Undo", L"Separator", L"Slice button"},
      {L"Undo", L"Separator", L"Slice button"},
  };
  EXPECT_EQ(steps, want);
  // Removing with nothing selected leaves Apply disabled; from the first real change on it stays
  // enabled.
  EXPECT_EQ(applied, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(toolbar.elementIds, (std::vector<std::int32_t>{kUndoElement, 65723, 65725}));
  EXPECT_EQ(toolbar.maxHeight, 0);  // OK fixes the height
}

TEST_F(ToolbarPropertiesDialogTest, ApplyStoresAtOnceAndTheHeightIsHeldToItsRange) {
  std::vector<std::int32_t> afterApply;
  int heightAfterApply = -1;
  bool applyAfterTyping = false;
  ScriptedToolbarDialog dialog(
      [&](ScriptedToolbarDialog& d) {
        // Changing the height text is enough to enable Apply, before any row is touched.
        SetWindowTextW(d.Control(Dialog::kHeightId), L"500");
        applyAfterTyping = ApplyEnabled(d);
        SelectOnly(d, Dialog::kLayoutId, {0});
        d.Click(Dialog::kRemoveId);
        d.Click(Dialog::kApplyId);
        // Copied here, while the dialog is still open, so the check sees what Apply stored and not
        // what closing the dialog may store.
        afterApply = toolbar.elementIds;
        heightAfterApply = toolbar.minHeight;
      },
      toolbar);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_TRUE(applyAfterTyping);
  // The grouping's 26 elements less the removed first one. This must hold before front() is read.
  ASSERT_EQ(afterApply.size(), 25u);
  EXPECT_EQ(afterApply.front(), 65723);  // the local menu bar went
  // 500 lies above the range, so the largest allowed height is stored, as minimum and as maximum.
  EXPECT_EQ(heightAfterApply, Dialog::kMaxHeight);
  EXPECT_EQ(toolbar.maxHeight, Dialog::kMaxHeight);
}

}  // namespace
