// The Editor Profile Properties on the virtual display: the profile's
// regions listed, each button's edit reaching the profile at once, the
// name stored on OK, the new region kept only when its dialog is
// accepted, the place it reopens at, and how it looks.
#include "editor/view/editor_profile_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/region_kinds.h"
#include "tests/dialogs/dialog_test_window_win32.h"

using namespace tarvik_test;

namespace {

using ProfileDialog = EditorProfilePropertiesDialog;
using ScriptedProfileDialog = ScriptedDialog<ProfileDialog>;

// The row for appending that the list shows below the regions is not counted by GetCount, so it
// does not appear in these rows.
std::vector<std::wstring> Rows(const ListBoxControl& list) {
  std::vector<std::wstring> rows;
  for (int i = 0; i < list.GetCount(); ++i) rows.push_back(list.GetItemText(i));
  return rows;
}

class EditorProfileDialogTest : public DialogWindowTest {
 protected:
  // The remembered window position outlives a dialog, so it is forgotten before each test. The
  // kinds 2, 3 and 7 go in with no region to stand before, which appends them: Toolbar, Timeline
  // Ruler, Tracks.
  EditorProfileDialogTest() {
    ProfileDialog::ForgetLastPosition();
    profile.SetName(L"Arrange");
    for (const int kind : {2, 3, 7}) profile.InsertRegion(RegionTypeFactoryById(kind), nullptr, true);
  }
  // This body runs before the members are destroyed, so queued signals are delivered while the
  // profile still exists.
  ~EditorProfileDialogTest() override { SignalQueue::DeliverPending(); }
  EditorProfile profile;
};

TEST_F(EditorProfileDialogTest, ButtonsEditTheProfileAtOnceAndOkStoresTheName) {
  std::vector<std::vector<std::wstring>> steps;
  std::wstring name;
  ShotComparison shot;
  // The script runs inside RunModalDialog while the dialog is open. It only gathers results by
  // reference, and the expectations follow once the dialog has closed.
  ScriptedProfileDialog dialog(
      [&](ScriptedProfileDialog& d) {
        name = ControlText(d.Control(ProfileDialog::kNameId));
        // Taken before the first edit, so the picture shows the three regions as the fixture made
        // them.
        shot = d.Shot("editor_profile_dialog");
        const auto select = [&](int row) { SendMessageW(d.Control(ProfileDialog::kRegionListId), LB_SETCURSEL, row, 0); };
        // Tracks moves from row 2 to row 1 and the selection goes with it. Copy, clicked without a
        // new selection, therefore doubles Tracks and not the ruler.
        select(2);
        d.Click(ProfileDialog::kMoveUpId);
        steps.push_back(Rows(d.RegionList()));
        d.Click(ProfileDialog::kCopyId);
        steps.push_back(Rows(d.RegionList()));
        select(0);
        d.Click(ProfileDialog::kDeleteId);
        steps.push_back(Rows(d.RegionList()));
        select(3);  // the empty row: the new region goes to the end
        // These callbacks take the place of the menu and the region's own dialog. The command one
        // past the first inserts a Space region.
        d.chooseNewRegion = [](const Rect&) { return ProfileDialog::kFirstInsertCommand + 1; };
        // A refused dialog leaves the rows as they were. The second Insert selects nothing anew,
        // so the empty row must still be selected for Space to land at the end.
        d.editRegion = [](RegionType&) { return false; };
        d.Click(ProfileDialog::kInsertId);
        steps.push_back(Rows(d.RegionList()));
        d.editRegion = [](RegionType&) { return true; };
        d.Click(ProfileDialog::kInsertId);
        steps.push_back(Rows(d.RegionList()));
        SetWindowTextW(d.Control(ProfileDialog::kNameId), L"Arrange & Mix");
        d.CanAccept();
      },
      profile);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(name, L"Arrange");
  const std::wstring toolbar = L"Toolbar", ruler = L"Timeline Ruler", tracks = L"Tracks", space = L"Space (Blank)";
  const std::vector<std::vector<std::wstring>> want = {
      {toolbar, tracks, ruler},
      {toolbar, tracks, tracks, ruler},
      {tracks, tracks, ruler},
      {tracks, tracks, ruler},
      {tracks, tracks, ruler, space},
  };
  EXPECT_EQ(steps, want);
  // Three regions, one copied, one deleted and one accepted insertion make four. The refused one
  // must not remain in the profile either.
  EXPECT_EQ(profile.Regions().Count(), 4u);
  EXPECT_EQ(profile.Name(), L"Arrange & Mix");
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

TEST_F(EditorProfileDialogTest, ReopensWhereItWasClosed) {
  RECT first{}, second{};
  ScriptedProfileDialog moved(
      [&](ScriptedProfileDialog& d) {
        // SWP_NOSIZE makes the two zero sizes count for nothing, so the window only moves.
        SetWindowPos(static_cast<HWND>(d.Hwnd()), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(static_cast<HWND>(d.Hwnd()), &first);
      },
      profile);
  ASSERT_EQ(RunModalDialog(moved, main.get()), IDOK);
  // The second dialog is measured without being moved, so its place can come only from what the
  // first one left behind on closing.
  ScriptedProfileDialog again([&](ScriptedProfileDialog& d) { GetWindowRect(static_cast<HWND>(d.Hwnd()), &second); },
                              profile);
  ASSERT_EQ(RunModalDialog(again, main.get()), IDOK);
  EXPECT_EQ(second.left, first.left);
  EXPECT_EQ(second.top, first.top);
}

}  // namespace
