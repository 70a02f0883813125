// The Mixer Region Properties on the virtual display: what it shows of a
// descriptor, what OK stores, and how it looks.
#include "regions/mixer/mixer_region_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dialogs/dialog_test_window_win32.h"

using namespace tarvik_test;

namespace {

using ScriptedMixerDialog = ScriptedDialog<MixerRegionPropertiesDialog>;

class MixerRegionDialogTest : public DialogWindowTest {};

// The script reads and changes the controls while the modal dialog is open. What it reads goes
// into locals, because the controls are gone when the checks run after RunModalDialog.
TEST_F(MixerRegionDialogTest, ShowsTheDescriptorAndStoresTheAnswer) {
  MixerRegionType region;
  region.minHeight = 100;
  region.settings.controlType = MixerControlType(2);  // not in the list
  std::wstring meterHeight, master, control;
  ShotComparison shot;
  using D = MixerRegionPropertiesDialog;
  ScriptedMixerDialog dialog(
      [&](ScriptedMixerDialog& d) {
        // The texts and the picture are taken before the first edit, so they show the descriptor
        // as it was passed in.
        meterHeight = ControlText(d.Control(D::kMinMeterHeightId));
        master = ControlText(d.Control(D::kMasterDockId));
        control = ControlText(d.Control(D::kControlTypeId));
        shot = d.Shot("mixer_region_dialog");
        SetWindowTextW(d.Control(D::kMaxHeightId), L"50");
        // CB_SETCURSEL and BM_SETCHECK change a control without notifying its parent, so the
        // stored dock and title bar have to come from the controls' state at OK.
        SendMessageW(d.Control(D::kBusDockId), CB_SETCURSEL, 2, 0);
        SendMessageW(d.Control(D::kTitleBarId), BM_SETCHECK, BST_UNCHECKED, 0);
        d.CanAccept();
      },
      region);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(meterHeight, L"130");
  EXPECT_EQ(master, L"Dock at left side");
  EXPECT_EQ(control, L"") << "a type the list does not hold shows no item";
  EXPECT_EQ(region.maxHeight, 100) << "a maximum of 50 under a minimum of 100";
  EXPECT_EQ(region.settings.busDockMode, MixerDockMode::kRight);
  EXPECT_FALSE(region.settings.titleBar);
  EXPECT_EQ(region.settings.controlType, MixerControlType(2)) << "kept without a choice";
  // Differing pixels mean something only between pictures of one size, so a wrong size stops the
  // test here.
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
