// The Timeline Ruler Region Properties on the virtual display: what it shows
// of a descriptor, what OK stores, and how it looks.
#include "regions/ruler/time_ruler_region_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

using S = TimeRulerRegionType;
using ScriptedTimeRulerDialog = ScriptedDialog<TimeRulerRegionPropertiesDialog>;

class TimeRulerRegionDialogTest : public DialogWindowTest {};

TEST_F(TimeRulerRegionDialogTest, ShowsTheDescriptorAndStoresTheAnswer) {
  TimeRulerRegionType region;
  // Switched off by hand so that the dialog has an unchecked box to show beside the checked one
  // for the numbers.
  region.switches[S::kShowPunch] = false;
  std::wstring height;
  // Both flags start as the opposite of what is expected, so a script that never ran would fail
  // the test.
  bool punchShown = true;
  bool numbersShown = false;
  ShotComparison shot;
  // The script runs inside RunModalDialog. It reads the controls and takes the picture before it
  // changes anything, so both show the descriptor as it was given.
  ScriptedTimeRulerDialog dialog(
      [&](ScriptedTimeRulerDialog& d) {
        height = ControlText(d.Control(TimeRulerRegionPropertiesDialog::kHeightId));
        numbersShown = SendMessageW(d.Control(2695), BM_GETCHECK, 0, 0) == BST_CHECKED;
        punchShown = SendMessageW(d.Control(2696), BM_GETCHECK, 0, 0) == BST_CHECKED;
        shot = d.Shot("time_ruler_region_dialog");
        SetWindowTextW(d.Control(TimeRulerRegionPropertiesDialog::kHeightId), L"24");
        SendMessageW(d.Control(2690), BM_SETCHECK, BST_CHECKED, 0);   // auto hide
        SendMessageW(d.Control(2699), BM_SETCHECK, BST_UNCHECKED, 0);  // wheel zoom
        d.CanAccept();
      },
      region);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(height, L"0");
  EXPECT_TRUE(numbersShown);
  EXPECT_FALSE(punchShown);
  // The one height field sets both limits, which fixes the height at 24.
  EXPECT_EQ(region.minHeight, 24);
  EXPECT_EQ(region.maxHeight, 24);
  EXPECT_TRUE(region.Get(S::kAutoHide));
  EXPECT_FALSE(region.Get(S::kMouseZoom));
  // The punch box was left alone, so its switch must come back as it was.
  EXPECT_FALSE(region.Get(S::kShowPunch));
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
