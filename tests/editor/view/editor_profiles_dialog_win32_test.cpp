// The Editor Profiles dialog on the virtual display: the profiles listed
// with their kinds, each button reaching the program's list at once, a
// renamed profile's row renewed after its properties, and how it looks.
#include "editor/view/editor_profiles_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/region_kinds.h"
#include "tests/dialogs/dialog_test_window_win32.h"

using namespace tarvik_test;

namespace {

using ProfilesDialog = EditorProfilesDialog;
using ScriptedProfilesDialog = ScriptedDialog<ProfilesDialog>;

// As the row for appending is not counted, a list of two profiles gives two rows although a third
// can be selected.
std::vector<std::wstring> ListRows(const ListBoxControl& list) {
  std::vector<std::wstring> rows;
  for (int i = 0; i < list.GetCount(); ++i) rows.push_back(list.GetItemText(i));
  return rows;
}

class EditorProfilesDialogTest : public DialogWindowTest {
 protected:
  // The kind in a row follows from the regions: the profile with a Tracks region is listed as
  // Arrangement, the one without regions as Generic.
  EditorProfilesDialogTest() {
    ProfilesDialog::ForgetLastPosition();
    EditorProfile& tracks = profiles.Append();
    tracks.SetName(L"Tracks");
    tracks.InsertRegion(RegionTypeFactoryById(7), nullptr, true);
    profiles.Append();  // no name, no regions
  }
  // Queued signals are delivered here, while the profile list they may concern is still alive.
  ~EditorProfilesDialogTest() override { SignalQueue::DeliverPending(); }
  // The list makes its profiles through this function, so Append needs no profile from the caller.
  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
};

TEST_F(EditorProfilesDialogTest, ButtonsEditTheProfileListAtOnce) {
  std::vector<std::vector<std::wstring>> steps;
  ShotComparison shot;
  ScriptedProfilesDialog dialog(
      [&](ScriptedProfilesDialog& d) {
        steps.push_back(ListRows(d.List()));
        shot = d.Shot("editor_profiles_dialog");
        const auto select = [&](int row) { SendMessageW(d.Control(ProfilesDialog::kListId), LB_SETCURSEL, row, 0); };
        // Copy puts the new profile at row 1 and selects it. Move Down then swaps it with the
        // unnamed one, giving Tracks, unnamed, Tracks; had row 0 stayed selected, the rows would
        // look unchanged.
        select(0);
        d.Click(ProfilesDialog::kCopyId);
        steps.push_back(ListRows(d.List()));
        d.Click(ProfilesDialog::kMoveDownId);
        steps.push_back(ListRows(d.List()));
        select(3);  // the empty row
        d.Click(ProfilesDialog::kInsertId);
        steps.push_back(ListRows(d.List()));
        select(1);
        // Stands in for the properties dialog. It changes only the profile, so the new text in row
        // 1 shows that the dialog reads the name again afterwards.
        d.editProfile = [](EditorProfile& profile) { profile.SetName(L"Renamed"); };
        d.Click(ProfilesDialog::kPropertiesId);
        steps.push_back(ListRows(d.List()));
        // Deleting row 0 brings the renamed profile to the top and leaves it selected. Were row 1
        // selected instead, Move Up would swap the two and the last step would differ.
        select(0);
        d.Click(ProfilesDialog::kDeleteId);
        d.Click(ProfilesDialog::kMoveUpId);  // row 0 again: stays
        steps.push_back(ListRows(d.List()));
      },
      profiles);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  const std::wstring tracks = L"Arrangement: Tracks", unnamed = L"Generic: <No name>", added = L"Generic: New profile";
  const std::vector<std::vector<std::wstring>> want = {
      {tracks, unnamed},
      {tracks, tracks, unnamed},
      {tracks, unnamed, tracks},
      {tracks, unnamed, tracks, added},
      {tracks, L"Generic: Renamed", tracks, added},
      {L"Generic: Renamed", tracks, added},
  };
  EXPECT_EQ(steps, want);
  // Two profiles, plus a copy and an insertion, less one deletion.
  EXPECT_EQ(profiles.Count(), 3u);
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
