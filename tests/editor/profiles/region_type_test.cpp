/*
 * Checks what the region descriptors have in common, namely the height keys, the keeping of
 * unknown keys and cloning, and then the space and scrollbar kinds and the factories. The
 * descriptor tests load section text with LoadFrom and read the fields or the text from Written.
 * The factory test uses no setup section and only compares type ids.
 */
#include "editor/profiles/region_type.h"

#include <gtest/gtest.h>

#include "editor/profiles/plain_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/scrollbar_region_type.h"
#include "editor/profiles/space_region_type.h"
#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using RegionTypeTest = tarvik_test::RegionSectionTest;

TEST_F(RegionTypeTest, HeightKeys) {
  struct Case {
    const char* lines;
    int min, max, last;
  };
  // Every case starts from min 3, max 9999, last 0.
  const Case cases[] = {
      {"Height=12\r\nMinHeight=1\r\nMaxHeight=300\r\n", 12, 12, 12},
      {"MinHeight=40\r\n", 40, 9999, 40},
      {"MinHeight=abc\r\nMaxHeight=50\r\nLastHeight=7\r\n", 3, 50, 7},
      {"Height=x\r\nMinHeight=8\r\n", 8, 9999, 8},
      {"Height=20\r\nLastHeight=35\r\n", 20, 20, 35},
      {"LastHeight=zz\r\n", 3, 9999, 3},
      {"MaxHeight= 60px\r\n", 3, 60, 3},
      // Held to what the properties dialog allows.
      {"Height=1500000000\r\n", 9999, 9999, 9999},
      {"Height=-5\r\nLastHeight=99999\r\n", 0, 0, 9999},
      {"MinHeight=-3\r\nMaxHeight=2147483647\r\nLastHeight=-9\r\n", 0, 9999, 0},
      {"MinHeight=200\r\nMaxHeight=100\r\n", 200, 200, 200},
  };
  // A readable Height sets both limits and beats MinHeight and MaxHeight, so 12 wins over 1 and
  // 300; Height=x is ignored and MinHeight=8 counts. Values are held to 0 through 9999, and a
  // maximum below the minimum is raised to it, so 200 and 100 give 200 and 200. The last height is
  // raised to the minimum but not lowered to the maximum: Height=20 with LastHeight=35 keeps 35.
  for (const Case& c : cases) {
    PlainRegionType region(RegionKind::kNavigator);
    region.minHeight = 3;
    LoadFrom(region, c.lines);
    EXPECT_EQ(region.minHeight, c.min) << c.lines;
    EXPECT_EQ(region.maxHeight, c.max) << c.lines;
    EXPECT_EQ(region.lastHeight, c.last) << c.lines;
  }
}

TEST_F(RegionTypeTest, AFixedHeightWritesHeightAndOnlyADifferentLastHeight) {
  struct Case {
    int min, max, last;
    const char* lines;
  };
  const Case cases[] = {
      {20, 20, 20, "Height=20\r\n"},
      {20, 20, 35, "Height=20\r\nLastHeight=35\r\n"},
      {0, 9999, 48, "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=48\r\n"},
  };
  // Equal limits are saved as one Height, with LastHeight added only when it differs, so 20, 20,
  // 35 gives two lines. Unequal limits always write all three keys.
  for (const Case& c : cases) {
    PlainRegionType region(RegionKind::kTracks);
    region.minHeight = c.min;
    region.maxHeight = c.max;
    region.lastHeight = c.last;
    EXPECT_EQ(Written(region), c.lines);
  }
}

TEST_F(RegionTypeTest, KeysOfTheKindThatAreNotReadHereComeBackAsTheyWere) {
  PlainRegionType ruler(RegionKind::kTimeRuler);
  // Both limits are 0 and so merge into one Height line. ShowLoop appears twice, and the first
  // value, 1, is the one kept. The RegionType line is dropped.
  LoadFrom(ruler, "RegionType=TimeRuler\r\nShowLoop=1\r\nMinHeight=0\r\nMaxHeight=0\r\nAutoHide=1\r\nShowLoop=0\r\n");
  EXPECT_EQ(Written(ruler), "Height=0\r\nShowLoop=1\r\nAutoHide=1\r\n");
  const auto copy = ruler.Clone();
  EXPECT_EQ(Written(*copy), "Height=0\r\nShowLoop=1\r\nAutoHide=1\r\n");
}

TEST_F(RegionTypeTest, SpaceFillAndDragFlag) {
  SpaceRegionType fresh;
  EXPECT_EQ(Written(fresh), "Height=1\r\nFill=Blank\r\nUseAsDrag=0\r\n");
  EXPECT_EQ(fresh.DisplayName(), L"Space (Blank)");
  struct Case {
    const char* lines;
    SpaceFill fill;
    bool drag;
  };
  // Every case starts from Shadow, drag on.
  const Case cases[] = {
      {"Fill=recess\r\n", SpaceFill::kRecess, true},
      {"Fill=Bumpy\r\nUseAsDrag=0\r\n", SpaceFill::kShadow, false},
      {"Fill=UPSLOPE\r\nUseAsDrag=yes\r\n", SpaceFill::kUpSlope, false},
      {"UseAsDrag=1\r\n", SpaceFill::kShadow, true},
  };
  // Fill names match in any case, and an unknown one such as Bumpy keeps Shadow. UseAsDrag=yes
  // switches off a flag that started on.
  for (const Case& c : cases) {
    SpaceRegionType space;
    space.fill = SpaceFill::kShadow;
    space.useAsDrag = true;
    LoadFrom(space, c.lines);
    EXPECT_EQ(space.fill, c.fill) << c.lines;
    EXPECT_EQ(space.useAsDrag, c.drag) << c.lines;
  }
  SpaceRegionType handle;
  LoadFrom(handle, "Height=4\r\nFill=TextureImage\r\nUseAsDrag=1\r\nTint=3\r\n");
  // The display name has its own wording, not the saved TextureImage, and mentions drag only when
  // the flag is on.
  EXPECT_EQ(handle.DisplayName(), L"Space (Texture image, drag)");
  EXPECT_EQ(Written(*handle.Clone()), "Height=4\r\nFill=TextureImage\r\nUseAsDrag=1\r\nTint=3\r\n");
}

TEST_F(RegionTypeTest, ScrollbarButtonsAndSlider) {
  ScrollbarRegionType scrollbar;
  // ShowZoomSlider=true reads as off and is saved as 0, while the missing ShowZoomSelection keeps
  // its default of on and is still written.
  LoadFrom(scrollbar, "Height=40\r\nShowZoomFull=0\r\nShowZoomSlider=true\r\n");
  EXPECT_FALSE(scrollbar.showZoomFull);
  EXPECT_TRUE(scrollbar.showZoomSelection);
  EXPECT_FALSE(scrollbar.showZoomSlider);
  EXPECT_EQ(Written(scrollbar), "Height=40\r\nShowZoomFull=0\r\nShowZoomSelection=1\r\nShowZoomSlider=0\r\n");
}

TEST(RegionKinds, FactoriesByKeyAndById) {
  // Every id from 1 up to the count must make a region, and that region's key must lead back to
  // the same id under profile kind 0. A newly added kind has to meet both conditions.
  for (int id = 1; id <= kRegionKindCount; ++id) {
    const auto byId = RegionTypeFactoryById(id);
    ASSERT_NE(byId, nullptr) << id;
    EXPECT_EQ(static_cast<int>(byId->TypeId()), id);
    const auto byKey = RegionTypeFactory(0, byId->Key());
    ASSERT_NE(byKey, nullptr) << id;
    EXPECT_EQ(byKey->TypeId(), byId->TypeId());
  }
  EXPECT_EQ(RegionTypeFactoryById(0), nullptr);
  // Together with the loop above this needs the count to stay below 15, so a fifteenth kind means
  // changing this line.
  EXPECT_EQ(RegionTypeFactoryById(15), nullptr);
  struct Case {
    int profileKind;
    const char* key;
    int typeId;  // 0: none
  };
  const Case cases[] = {
      {0, "PianoRoll", 10}, {0, "Meter", 11}, {2, "Meter", 11}, {3, "Meter", 12},
      {0, "space", 0},      {0, "Space ", 0}, {0, "", 0},
  };
  // Meter depends on the profile kind: 0 and 2 give type 11, and 3 gives type 12. Keys are matched
  // exactly, so a small first letter or a trailing blank finds nothing.
  for (const Case& c : cases) {
    const auto made = RegionTypeFactory(c.profileKind, c.key);
    // A null result is turned into 0, which cannot be confused with a real kind because the ids
    // start at 1.
    EXPECT_EQ(made ? static_cast<int>(made->TypeId()) : 0, c.typeId) << c.key << " " << c.profileKind;
  }
}

}  // namespace
