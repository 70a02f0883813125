// The application fonts: faces and heights from the scale factor, fonts
// made again only when their height changed or after a change of face, and
// the built-in texture taking the place of a texture file too small to use.

#include <gtest/gtest.h>

#include "app/appearance/app_fonts.h"
#include "app/appearance/background_images.h"
#include "core/files/path_utils.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(AppFontPlanning, HeightsFollowTheFactorAndFacesTheSettingOrTheSystem) {
  const AppFontPlan one = PlanAppFonts(1.0, L"", true);
  EXPECT_EQ(one.heights, (std::array<std::int32_t, 3>{12, 14, 18}));
  EXPECT_EQ(one.faces, (std::array<std::wstring, 3>{L"Segoe UI", L"Segoe UI", L"Segoe UI"}));
  const AppFontPlan older = PlanAppFonts(2.0, L"", false);
  EXPECT_EQ(older.heights, (std::array<std::int32_t, 3>{24, 29, 36}));
  EXPECT_EQ(older.faces, (std::array<std::wstring, 3>{L"Microsoft Sans Serif", L"MS Shell Dlg", L"MS Shell Dlg"}));
  const AppFontPlan named = PlanAppFonts(1.5, L"Tahoma", true);
  EXPECT_EQ(named.heights, (std::array<std::int32_t, 3>{18, 21, 27}));
  EXPECT_EQ(named.faces[2], L"Tahoma");
}

TEST(AppFontUpdates, FontsAreMadeAgainOnlyWhenTheirHeightOrFaceChanged) {
  AppFonts fonts;
  EXPECT_EQ(fonts.Description(1).size, 12);
  EXPECT_EQ(fonts.Description(3).size, 16);

  fonts.Update(PlanAppFonts(1.0, L"", true));
  EXPECT_EQ(fonts.Creations(), 4);
  for (int i = 0; i < AppFonts::kCount; ++i) EXPECT_NE(fonts.Get(i).Handle(), nullptr) << i;
  EXPECT_EQ(fonts.Description(3).size, 18);
  EXPECT_GT(fonts.Get(1).LineHeight(), 0);

  // The same plan again makes nothing.
  fonts.Update(PlanAppFonts(1.0, L"", true));
  EXPECT_EQ(fonts.Creations(), 4);

  // A factor that moves only fonts 2 and 3 (12 x 1.05 is still 12).
  fonts.Update(PlanAppFonts(1.05, L"", true));
  EXPECT_EQ(fonts.Creations(), 6);
  EXPECT_EQ(fonts.Description(2).size, 15);

  // A new face: the heights are forgotten, fonts 1 to 3 are made again,
  // font 0 never.
  fonts.ForgetHeights();
  fonts.Update(PlanAppFonts(1.05, L"Tahoma", true));
  EXPECT_EQ(fonts.Creations(), 9);
  EXPECT_EQ(fonts.Description(1).faceName, L"Tahoma");
  EXPECT_EQ(fonts.Description(0).faceName, L"MS Shell Dlg");
}

TEST(BackgroundTextureBuiltIn, ATooSmallTextureFileGivesTheBuiltInTextureDyed) {
  tarvik_test::TempFolder folder;
  BackgroundImages images;
  images.RebuildTexture(folder.Path(L"missing.png"), false, 0x00303060);
  EXPECT_TRUE(images.TextureDyed());
  EXPECT_GE(images.Texture().width, kSmallestBackgroundSide);
  EXPECT_GE(images.Texture().height, kSmallestBackgroundSide);

  BackgroundImages builtIn;
  builtIn.RebuildTexture(L"", false, 0x00303060);
  EXPECT_TRUE(builtIn.TextureDyed());
  EXPECT_EQ(builtIn.Texture().Size(), images.Texture().Size());
}

}  // namespace
