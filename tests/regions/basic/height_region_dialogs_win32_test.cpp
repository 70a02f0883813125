// The Channels, Navigator, Curve, Velocity and Embedded Editor Region
// Properties on the
// virtual display: what they show of a descriptor, what OK stores with one
// changed signal per changed setting, and how they look.
#include "regions/basic/height_region_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "editor/profiles/channels_region_type.h"
#include "editor/profiles/curve_region_type.h"
#include "editor/profiles/embedded_editor_region_type.h"
#include "editor/profiles/plain_region_type.h"
#include "editor/profiles/velocity_region_type.h"
#include "editor/view/region_properties_dialogs.h"
#include "regions/basic/basic_regions.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

using ScriptedHeightDialog = ScriptedDialog<HeightRegionPropertiesDialog>;
using ScriptedFillDialog = ScriptedDialog<FillRegionPropertiesDialog>;

// Runs each property dialog modally with a script that plays the user. While the dialog is open
// the script reads the controls, takes a picture, types new values and calls CanAccept; after
// RunModalDialog returns IDOK the test looks at the descriptor, the signal count and the picture.
// Results leave the script through captured locals, which is why the checks come after the dialog
// has closed. The last test opens no window and only asks the factory which dialog belongs to
// which descriptor.
class HeightRegionDialogsTest : public DialogWindowTest {};

TEST_F(HeightRegionDialogsTest, HeightLimitsShowAndStoreWithTheLastHeightInside) {
  struct Case {
    const char* shot;
    HeightDialogLayout layout;
    RegionKind kind;
  };
  const Case cases[] = {
      {"channels_region_dialog", kChannelsHeightDialog, RegionKind::kChannels},
      {"navigator_region_dialog", kNavigatorHeightDialog, RegionKind::kNavigator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    // The limits and the last height are set before the probe is attached, so the count covers the
    // dialog's changes alone.
    PlainRegionType region(c.kind);
    region.minHeight = 20;
    region.maxHeight = 300;
    region.lastHeight = 100;
    SignalProbe changed(region.Changed);
    std::wstring minHeight, maxHeight;
    ShotComparison shot;
    ScriptedHeightDialog dialog(
        [&](ScriptedHeightDialog& d) {
          // The texts and the picture are taken before anything is typed, so they show the
          // descriptor's own values.
          minHeight = ControlText(d.Control(c.layout.minHeightId));
          maxHeight = ControlText(d.Control(c.layout.maxHeightId));
          shot = d.Shot(c.shot);
          SetWindowTextW(d.Control(c.layout.minHeightId), L"120");
          // The typed limits cross on purpose: with a minimum of 120 and a maximum of 80, the
          // maximum is raised to 120, and the last height of 100 follows it to 120.
          SetWindowTextW(d.Control(c.layout.maxHeightId), L"80");
          d.CanAccept();
        },
        region, c.layout);
    ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
    EXPECT_EQ(minHeight, L"20");
    EXPECT_EQ(maxHeight, L"300");
    EXPECT_EQ(region.minHeight, 120);
    EXPECT_EQ(region.maxHeight, 120);
    EXPECT_EQ(region.lastHeight, 120);
    // One signal for each setting that moved: minimum 20 to 120, maximum 300 to 120, last height
    // 100 to 120.
    EXPECT_EQ(changed.count, 3);
    // The pixel count says something only when the picture and its reference have the same size,
    // so a mismatch stops the test here.
    ASSERT_TRUE(shot.referenceMatchesSize);
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
  }
}

TEST_F(HeightRegionDialogsTest, FillOpacityShowsAndStoresAndUnchangedValuesSignalNothing) {
  CurveRegionType curve;
  curve.fillOpacity = 50;
  VelocityRegionType velocity;
  velocity.fillOpacity = 80;
  struct Case {
    const char* shot;
    FillDialogLayout layout;
    // A reference, so the dialog stores into the descriptors declared above and not into copies
    // held by the table.
    FillRegionType& region;
    const wchar_t* shownOpacity;
    const wchar_t* opacity;  // typed; none: every value left as shown
    int wantOpacity, signals;
  };
  // Typing 250 for the curve is cut to 100 and signals once, since 50 changed. The velocity row
  // types nothing, so 80 is stored over 80 and no signal is sent.
  const Case cases[] = {
      {"curve_region_dialog", kCurveFillDialog, curve, L"50", L"250", 100, 1},
      {"velocity_region_dialog", kVelocityFillDialog, velocity, L"80", nullptr, 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    SignalProbe changed(c.region.Changed);
    std::wstring shown;
    ShotComparison shot;
    ScriptedFillDialog dialog(
        [&](ScriptedFillDialog& d) {
          shown = ControlText(d.Control(c.layout.opacityId));
          shot = d.Shot(c.shot);
          if (c.opacity != nullptr) SetWindowTextW(d.Control(c.layout.opacityId), c.opacity);
          d.CanAccept();
        },
        c.region, c.layout);
    ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
    EXPECT_EQ(shown, c.shownOpacity);
    EXPECT_EQ(c.region.fillOpacity, c.wantOpacity);
    // The test never sets these limits, so accepting the dialog has to leave them at 0 and 9999 in
    // both rows.
    EXPECT_EQ(c.region.minHeight, 0);
    EXPECT_EQ(c.region.maxHeight, 9999);
    EXPECT_EQ(changed.count, c.signals);
    ASSERT_TRUE(shot.referenceMatchesSize);
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
  }
}

TEST_F(HeightRegionDialogsTest, TheEmbeddedEditorKeepsItsLastHeightInsideAndItsTitleBarChoice) {
  using ScriptedEmbeddedDialog = ScriptedDialog<EmbeddedEditorRegionPropertiesDialog>;
  EmbeddedEditorRegionType region;
  // The descriptor keeps its initial values here: the title bar is on and the last height is 400.
  SignalProbe changed(region.Changed);
  bool titleShown = false;
  ShotComparison shot;
  ScriptedEmbeddedDialog dialog(
      [&](ScriptedEmbeddedDialog& d) {
        titleShown = SendMessageW(d.Control(EmbeddedEditorRegionPropertiesDialog::kTitleBarId), BM_GETCHECK, 0, 0) ==
                     BST_CHECKED;
        shot = d.Shot("embedded_editor_region_dialog");
        SetWindowTextW(d.Control(kEmbeddedEditorHeightDialog.minHeightId), L"300");
        SetWindowTextW(d.Control(kEmbeddedEditorHeightDialog.maxHeightId), L"200");
        // BM_CLICK acts like a press by the user, so the box that was read as checked above ends
        // up cleared.
        SendMessageW(d.Control(EmbeddedEditorRegionPropertiesDialog::kTitleBarId), BM_CLICK, 0, 0);
        d.CanAccept();
      },
      region);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  EXPECT_TRUE(titleShown);
  EXPECT_EQ(region.minHeight, 300);
  EXPECT_EQ(region.maxHeight, 300) << "a maximum below the minimum becomes the minimum";
  EXPECT_EQ(region.lastHeight, 300) << "the last height of 400 ends inside the limits";
  EXPECT_FALSE(region.titleBar);
  // Minimum, maximum, last height and title bar each changed once, which makes four signals.
  EXPECT_EQ(changed.count, 4);
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

// The dialogs have to be registered before the factory can find one for a descriptor. The table
// holds pointers to the base type, so the choice rests on the descriptor itself and not on its
// static type.
TEST(HeightRegionDialogs, EachKindGetsItsOwnTemplate) {
  RegisterBasicRegionDialogs();
  ChannelsRegionType channels;
  PlainRegionType navigator(RegionKind::kNavigator);
  CurveRegionType curve;
  VelocityRegionType velocity;
  EmbeddedEditorRegionType embedded;
  const std::pair<RegionType*, int> cases[] = {
      {&channels, 1014}, {&navigator, 1068}, {&curve, 1007}, {&velocity, 1067}, {&embedded, 1069}};
  for (const auto& [region, resource] : cases) {
    const auto dialog = RegionPropertiesDialogFactory(*region);
    // A missing dialog ends the test here, before the pointer is used below.
    ASSERT_NE(dialog, nullptr) << region->Key();
    EXPECT_EQ(dialog->DialogResourceId(), resource);
    // The curve and velocity dialogs, 1007 and 1067, must be fill dialogs, and the other three
    // must not be.
    EXPECT_EQ(dynamic_cast<FillRegionPropertiesDialog*>(dialog.get()) != nullptr, resource == 1007 || resource == 1067);
  }
}

}  // namespace
