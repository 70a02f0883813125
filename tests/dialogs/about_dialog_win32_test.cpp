// The About dialog on a virtual display: the texts of a version block and
// of a program without one, and the pictures at the marker's width in
// their own proportions.
#include <gtest/gtest.h>

#include <string>

#include "app/platform/program_version_info.h"
#include "dialogs/frame/about_dialog.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace {

using ScriptedAboutDialog = ScriptedDialog<AboutDialog>;

// Checks the About dialog by running it modally with a script that reads its controls while the
// window is open. The scripted wrapper takes the callback first and passes the remaining argument,
// a version block or null, on to the dialog. The callback copies what it sees into locals of the
// test, and the checks on those locals come after the dialog has closed with OK.
class AboutDialogTest : public DialogTest {};

TEST_F(AboutDialogTest, ShowsTheVersionBlocksTexts) {
  ProgramVersionInfo version;
  version.productVersion = L"3.3.2";
  version.legalCopyright = L"Copyright (C) Morbrix";
  ProgramVersionInfo none;  // the test program has no version block
  struct Case {
    const ProgramVersionInfo* block;
    std::wstring version, copyright;
  };
  for (const Case& c : {Case{&version, L"3.3.2", L"Copyright (C) Morbrix"}, Case{&none, L"<Unknown version>", L""}}) {
    std::wstring shownVersion, shownCopyright;
    ScriptedAboutDialog dialog(
        [&](ScriptedAboutDialog& d) {
          shownVersion = d.VersionText().GetText();
          shownCopyright = d.CopyrightText().GetText();
        },
        c.block);
    // Fatal on purpose: if the dialog did not run through to OK, the two strings may never have
    // been filled and the comparisons below would mean nothing.
    ASSERT_EQ(RunModalDialog(dialog), IDOK);
    EXPECT_EQ(shownVersion, c.version);
    EXPECT_EQ(shownCopyright, c.copyright);
  }
}

TEST_F(AboutDialogTest, PicturesTakeTheMarkersWidthAndKeepTheirProportions) {
  Rect area;
  PixelSize logo, picture;
  ScriptedAboutDialog dialog(
      [&](ScriptedAboutDialog& d) {
        d.GetControlPosition(AboutDialog::kPictureAreaId, area);
        logo = d.LogoSize();
        picture = d.PictureSize();
      },
      nullptr);
  ASSERT_EQ(RunModalDialog(dialog), IDOK);
  // With a zero width the products below would also be zero, and pictures without any size would
  // pass.
  ASSERT_GT(area.width, 0);
  EXPECT_EQ(logo.width, area.width);
  // Multiplies before dividing, in whole pixels: a width of 300 gives 21900 / 208 = 105. Dividing
  // first would give 1 * 73.
  EXPECT_EQ(logo.height, area.width * 73 / 208);
  EXPECT_EQ(picture.width, area.width);
  EXPECT_EQ(picture.height, area.width * 149 / 258);
}

}  // namespace

namespace {

TEST_F(AboutDialogTest, LooksAsItsReference) {
  ProgramVersionInfo version;
  version.productVersion = L"3.3.2";
  version.legalCopyright = L"Copyright (C) Morbrix";
  ShotComparison shot;
  ScriptedAboutDialog dialog([&](ScriptedAboutDialog& d) { shot = d.Shot("about_dialog"); }, &version);
  ASSERT_EQ(RunModalDialog(dialog), IDOK);
  // The pixel count says something only for pictures of one size, so the size is settled first.
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

}  // namespace
