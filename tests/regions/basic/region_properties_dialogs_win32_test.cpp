// The Space and Scrollbar Region Properties on the virtual display: what
// they show of a descriptor, what OK stores, and how they look.
#include <gtest/gtest.h>

#include <string>

#include "editor/profiles/scrollbar_region_type.h"
#include "editor/profiles/space_region_type.h"
#include "regions/basic/region_properties_dialogs.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

using ScriptedSpaceDialog = ScriptedDialog<SpaceRegionPropertiesDialog>;
using ScriptedScrollbarDialog = ScriptedDialog<ScrollbarRegionPropertiesDialog>;

// Opens the Space and Scrollbar dialogs modally with a script in the user's place and compares the
// controls with the descriptor before and after. The three helpers read and set the controls
// through window messages. Inside a script the order matters: first the shown values and the
// picture, then the changes, then CanAccept. The descriptor is checked once the dialog has
// returned IDOK.
std::wstring Text(HWND control) {
  wchar_t text[64] = {};
  // The buffer holds 63 characters and the terminator; longer text would be cut off, which the
  // short numbers read here never reach.
  GetWindowTextW(control, text, 64);
  return text;
}

// Only the fully checked state counts; an indeterminate box would read as false.
bool Checked(HWND control) { return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// BM_SETCHECK changes the box without telling the dialog of a click, so the new state takes effect
// only when the dialog reads the box itself.
void Check(HWND control, bool on) { SendMessageW(control, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

class RegionPropertiesDialogTest : public DialogWindowTest {};

TEST_F(RegionPropertiesDialogTest, SpaceShowsTheDescriptorAndStoresTheAnswer) {
  SpaceRegionType region;
  // Only the fill is set. The height of 1 and the cleared drag box expected below are the
  // descriptor's initial values.
  region.fill = SpaceFill::kShadow;
  SignalProbe changed(region.Changed);
  std::wstring height;
  // These start with values that differ from the expected ones, so a script that never ran would
  // fail the checks.
  int fill = -1;
  int fills = 0;
  bool drag = true;
  ShotComparison shot;
  ScriptedSpaceDialog dialog(
      [&](ScriptedSpaceDialog& d) {
        height = Text(d.Control(SpaceRegionPropertiesDialog::kHeightId));
        fill = static_cast<int>(SendMessageW(d.Control(SpaceRegionPropertiesDialog::kFillId), CB_GETCURSEL, 0, 0));
        fills = static_cast<int>(SendMessageW(d.Control(SpaceRegionPropertiesDialog::kFillId), CB_GETCOUNT, 0, 0));
        drag = Checked(d.Control(SpaceRegionPropertiesDialog::kDragId));
        shot = d.Shot("space_region_dialog");
        SetWindowTextW(d.Control(SpaceRegionPropertiesDialog::kHeightId), L"40");
        // Index 6 is the last of the seven entries and stands for kRecess, as index 2 stands for
        // the kShadow shown at first.
        d.Choose(SpaceRegionPropertiesDialog::kFillId, 6, true);
        Check(d.Control(SpaceRegionPropertiesDialog::kDragId), true);
        d.CanAccept();
      },
      region);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(height, L"1");
  EXPECT_EQ(fill, 2);
  EXPECT_EQ(fills, 7);
  EXPECT_FALSE(drag);
  EXPECT_EQ(region.minHeight, 40);
  EXPECT_EQ(region.maxHeight, 40);
  EXPECT_EQ(region.lastHeight, 40);
  EXPECT_EQ(region.fill, SpaceFill::kRecess);
  EXPECT_TRUE(region.useAsDrag);
  // Minimum, maximum and fill signal once each. The drag flag and the last height change too, but
  // silently.
  EXPECT_EQ(changed.count, 3);
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

TEST_F(RegionPropertiesDialogTest, ScrollbarShowsItsThreeFlagsAndStoresThem) {
  ScrollbarRegionType region;
  // Clearing just the middle flag gives the pattern on, off, on, so a dialog that mixed up its
  // first two or last two boxes would be noticed.
  region.showZoomSelection = false;
  bool shown[3] = {};
  ShotComparison shot;
  ScriptedScrollbarDialog dialog(
      [&](ScriptedScrollbarDialog& d) {
        const int ids[3] = {ScrollbarRegionPropertiesDialog::kZoomFullId, ScrollbarRegionPropertiesDialog::kZoomSelectionId,
                            ScrollbarRegionPropertiesDialog::kZoomSliderId};
        // All boxes are read before the first one is cleared below.
        for (int i = 0; i < 3; ++i) shown[i] = Checked(d.Control(ids[i]));
        shot = d.Shot("scrollbar_region_dialog");
        Check(d.Control(ScrollbarRegionPropertiesDialog::kZoomFullId), false);
        d.CanAccept();
      },
      region);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_TRUE(shown[0]);
  EXPECT_FALSE(shown[1]);
  EXPECT_TRUE(shown[2]);
  EXPECT_FALSE(region.showZoomFull);
  // The two boxes the script left alone must come back with the values they showed.
  EXPECT_FALSE(region.showZoomSelection);
  EXPECT_TRUE(region.showZoomSlider);
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
