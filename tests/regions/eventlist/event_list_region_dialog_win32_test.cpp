// The Event List Region Properties on the virtual display: what it shows
// of a descriptor, what OK stores, and how it looks.
#include "regions/eventlist/event_list_region_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/profiles/event_list_region_type.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

using ScriptedEventListDialog = ScriptedDialog<EventListRegionPropertiesDialog>;

// Runs the real modal dialog with a scripted user. The callback reads the controls into locals,
// takes a picture, then types new values and accepts; once the modal loop has returned, the test
// compares those locals and the region's stored settings.
class EventListRegionDialogTest : public DialogWindowTest {};

TEST_F(EventListRegionDialogTest, ShowsTheDescriptorAndStoresTheAnswer) {
  EventListRegionType region;
  region.percentMode = PercentMode::kValueAndBar;
  std::wstring minHeight, maxHeight, barWidth;
  int mode = -1;
  int modes = 0;
  ShotComparison shot;
  // The callback runs inside RunModalDialog and writes to the locals by reference, so they are
  // declared before the dialog. It reads the controls before typing, which keeps the shown values
  // apart from the answer.
  ScriptedEventListDialog dialog(
      [&](ScriptedEventListDialog& d) {
        minHeight = ControlText(d.Control(EventListRegionPropertiesDialog::kMinHeightId));
        maxHeight = ControlText(d.Control(EventListRegionPropertiesDialog::kMaxHeightId));
        barWidth = ControlText(d.Control(EventListRegionPropertiesDialog::kBarWidthId));
        const HWND modeList = d.Control(EventListRegionPropertiesDialog::kPercentModeId);
        mode = static_cast<int>(SendMessageW(modeList, CB_GETCURSEL, 0, 0));
        modes = static_cast<int>(SendMessageW(modeList, CB_GETCOUNT, 0, 0));
        // Taken before any edit, so the reference picture shows the region's original settings.
        shot = d.Shot("event_list_region_dialog");
        SetWindowTextW(d.Control(EventListRegionPropertiesDialog::kMinHeightId), L"60");
        SetWindowTextW(d.Control(EventListRegionPropertiesDialog::kBarWidthId), L"64");
        d.Choose(EventListRegionPropertiesDialog::kPercentModeId, 1, true);
        d.CanAccept();
      },
      region);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_EQ(minHeight, L"0");
  EXPECT_EQ(maxHeight, L"9999");
  EXPECT_EQ(barWidth, L"40");
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(modes, 3);
  EXPECT_EQ(region.minHeight, 60);
  // The script never enters a last height; it is expected at the new minimum because storing an
  // answer keeps it within the limits.
  EXPECT_EQ(region.lastHeight, 60);
  EXPECT_EQ(region.percentMode, PercentMode::kBar);
  EXPECT_EQ(region.barWidth, 64);
  // A pixel count means something only when both pictures have the same size, so a mismatch ends
  // the test here.
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
