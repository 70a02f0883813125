// The Tracks Region Properties on the virtual display: what it shows of a
// descriptor, what OK stores, and how it looks.
#include "regions/tracks/tracks_region_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

using ScriptedTracksDialog = ScriptedDialog<TracksRegionPropertiesDialog>;

class TracksRegionDialogTest : public DialogWindowTest {};

TEST_F(TracksRegionDialogTest, ShowsTheDescriptorAndStoresTheAnswer) {
  TracksRegionType region;
  region.trackSpace = 4;
  std::wstring space;
  std::wstring controls;
  bool namesShown = false;
  ShotComparison shot;
  // The script runs while the dialog is open under RunModalDialog, so it copies what the controls
  // show into locals that are checked after the dialog has closed.
  ScriptedTracksDialog dialog(
      [&](ScriptedTracksDialog& d) {
        space = ControlText(d.Control(TracksRegionPropertiesDialog::kTrackSpaceId));
        controls = ControlText(d.Control(TracksRegionPropertiesDialog::kControlTypeId));
        namesShown = SendMessageW(d.Control(2866), BM_GETCHECK, 0, 0) == BST_CHECKED;
        // Taken before the edits below, so the picture shows the descriptor as it was passed in,
        // with a track space of 4.
        shot = d.Shot("tracks_region_dialog");
        SetWindowTextW(d.Control(TracksRegionPropertiesDialog::kTrackSpaceId), L"25");
        // CB_SETCURSEL and BM_SETCHECK send the parent no change notification, so the stored
        // answer cannot depend on one.
        SendMessageW(d.Control(TracksRegionPropertiesDialog::kMeterModeId), CB_SETCURSEL, 0, 0);
        SendMessageW(d.Control(2862), BM_SETCHECK, BST_CHECKED, 0);  // colour bar
        d.CanAccept();
      },
      region);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(space, L"4");
  EXPECT_EQ(controls, L"Slider with value popup");
  EXPECT_TRUE(namesShown);
  // The typed 25 is limited to 10 on its way into the descriptor.
  EXPECT_EQ(region.trackSpace, 10);
  EXPECT_EQ(region.meterMode, TrackMeterMode::kNone);
  EXPECT_TRUE(region.showColorBar);
  // Pixels are compared only once the sizes are known to match.
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
