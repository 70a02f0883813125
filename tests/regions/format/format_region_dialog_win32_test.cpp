// The Format Region Properties on the virtual display: what it shows of a
// descriptor, what OK stores, and how it looks.
#include "regions/format/format_region_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/profiles/format_region_type.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

using ScriptedFormatDialog = ScriptedDialog<FormatRegionPropertiesDialog>;

class FormatRegionDialogTest : public DialogWindowTest {};

TEST_F(FormatRegionDialogTest, ShowsTheDescriptorAndStoresTheAnswer) {
  FormatRegionType region;
  region.show = FormatShow::kTempo;
  std::wstring height;
  // Values the dialog cannot show, so a script that never ran fails the checks below.
  int show = -1;
  int kinds = 0;
  ShotComparison shot;
  ScriptedFormatDialog dialog(
      [&](ScriptedFormatDialog& d) {
        // Everything shown is read, and the picture taken, before the script edits the controls;
        // otherwise the checks would see the script's own answer.
        height = ControlText(d.Control(FormatRegionPropertiesDialog::kHeightId));
        const HWND list = d.Control(FormatRegionPropertiesDialog::kShowId);
        show = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
        kinds = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        shot = d.Shot("format_region_dialog");
        SetWindowTextW(d.Control(FormatRegionPropertiesDialog::kHeightId), L"28");
        d.Choose(FormatRegionPropertiesDialog::kShowId, 0, true);
        d.CanAccept();
      },
      region);
  // The script works on the open dialog, so the descriptor is checked only after the modal loop
  // has ended with OK.
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(height, L"0");
  // List entry 1 is the tempo kind and entry 0 the marker kind, so choosing 0 turns the descriptor
  // from kTempo to kMarker.
  EXPECT_EQ(show, 1);
  EXPECT_EQ(kinds, 2);
  EXPECT_EQ(region.minHeight, 28);
  EXPECT_EQ(region.maxHeight, 28);
  EXPECT_EQ(region.show, FormatShow::kMarker);
  // Asserted first, since a pixel count means little if the sizes differ.
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
