// The Export to Sound File dialog on the virtual display: the caller's
// caption, one row per resolution with the conversion notes of the sound's
// own resolution, the stored choice selected; OK stores the new choice,
// Cancel nothing. Its picture is compared with a reference.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/app/export_sound_dialog.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/gui/windows/dialog_steps_win32.h"

using namespace tarvik_test;

namespace {

// Opens the export dialog over the main window, reads and sets its controls from a script, and
// checks the settings after it closes. The settings object is handed to the dialog and is where OK
// writes, so the test looks there for the result. The source resolution is set before the dialog
// runs, since the row texts name it.
class ExportSoundDialogTest : public DialogWindowTest {
 protected:
  std::wstring Caption(const ExportSoundDialog& dialog) const {
    wchar_t text[128] = {};
    GetWindowTextW(H(dialog), text, 128);
    return text;
  }
  std::wstring Selected(const ExportSoundDialog& dialog) const {
    return dialog.Resolutions().GetItemText(dialog.Resolutions().GetSelection());
  }
};

TEST_F(ExportSoundDialogTest, OkStoresTheChosenResolutionAndCancelLeavesIt) {
  SoundExportSettings settings{-64, false};
  // Cancel comes first: it must leave -64 and false in place, which the second pass needs to find
  // the same row selected again.
  for (const int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    ExportSoundDialog dialog(settings);
    dialog.SetSourceResolution(24);
    dialog.SetCaption(L"Export Selection to Sound File");
    std::wstring caption, first, own, selected;
    std::size_t rows = 0;
    DialogSteps steps({[&] {
      caption = Caption(dialog);
      rows = dialog.Resolutions().Items().size();
      first = dialog.Resolutions().GetItemText(0);
      own = dialog.Resolutions().GetItemText(16);
      selected = Selected(dialog);
      // Rows go up one bit at a time from 8-bit at row 0, so row 8 is 16-bit. Neither this message
      // nor BM_SETCHECK notifies the dialog, so OK has to take the values from the controls.
      SendMessageW(GetDlgItem(H(dialog), ExportSoundDialog::kResolutionId), CB_SETCURSEL, 8, 0);
      SendMessageW(GetDlgItem(H(dialog), ExportSoundDialog::kNormalizeId), BM_SETCHECK, BST_CHECKED, 0);
      // Posted, not sent, so that the script step returns before the dialog handles the button and
      // closes.
      PostMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }});
    EXPECT_EQ(RunModalDialog(dialog, main.get()), button);
    EXPECT_EQ(caption, L"Export Selection to Sound File");
    EXPECT_EQ(rows, 27u);
    EXPECT_EQ(first, L"8-bit (convert from 24-bit)");
    EXPECT_EQ(own, L"24-bit (no conversion)");
    EXPECT_EQ(selected, L"64-bit floating-point (convert from 24-bit)");
    // Positive values are integer bit depths, negative ones floating-point: -64 is the 64-bit
    // float row.
    EXPECT_EQ(settings.bitResolution, button == IDOK ? 16 : -64);
    EXPECT_EQ(settings.normalize, button == IDOK);
  }
}

TEST_F(ExportSoundDialogTest, AStoredChoiceWithoutARowSelectsTheFirst) {
  // No row has the value 12345, so the selection must fall back to row 0 and not stay empty.
  SoundExportSettings settings{12345, true};
  ScriptedDialog<ExportSoundDialog> dialog(
      [&](ScriptedDialog<ExportSoundDialog>& d) {
        EXPECT_EQ(d.Resolutions().GetSelection(), 0);
        EXPECT_TRUE(d.Normalize().IsChecked());
        const ShotComparison shot = d.Shot("export_sound_dialog");
        EXPECT_TRUE(shot.referenceMatchesSize);
        EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
      },
      settings);
  dialog.SetSourceResolution(-32);
  EXPECT_EQ(RunModalDialog(dialog, main.get()), IDOK);
}

}  // namespace
