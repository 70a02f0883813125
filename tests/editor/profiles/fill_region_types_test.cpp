// The Curve, Velocity and Channels descriptors in their setup sections: the
// new user's sections come back byte for byte, hand-edited values are
// limited, and a clone keeps every setting.
#include <gtest/gtest.h>

#include <string>

#include "editor/profiles/channels_region_type.h"
#include "editor/profiles/curve_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/velocity_region_type.h"
#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using FillRegionTypesTest = tarvik_test::RegionSectionTest;

// Every section must survive a load and a save unchanged, both from the region itself and from its
// clone. A known key that was also kept as an unknown one would appear twice and break the
// comparison.
TEST_F(FillRegionTypesTest, TheDefaultSectionsComeBackByteForByteWithEachKeyOnce) {
  struct Case {
    const char* key;
    std::string lines;
  };
  const Case cases[] = {
      {"Curve", "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=0\r\nFillOpacity=50\r\nLastEditMode=1\r\n"},
      {"Velocity",
       "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=80\r\nFillOpacity=80\r\nLastEditOnlySelected=0\r\n"
       "LastEditAttack=1\r\n"},
      {"Channels", "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=0\r\n"},
  };
  for (const Case& c : cases) {
    // The region is made from its key, as it would be for a section in a profile, so Key must
    // return the same text that found it.
    const auto region = RegionTypeFactory(0, c.key);
    ASSERT_NE(region, nullptr) << c.key;
    EXPECT_EQ(region->Key(), c.key);
    LoadFrom(*region, c.lines);
    EXPECT_EQ(Written(*region), c.lines) << c.key;
    EXPECT_EQ(Written(*region->Clone()), c.lines) << c.key;
  }
}

TEST_F(FillRegionTypesTest, CurveOpacityAndDrawModeAreLimitedOnLoad) {
  struct Case {
    const char* lines;
    int opacity;
    CurveDrawMode mode;
  };
  // Every case starts from opacity 30 and the spline mode.
  const Case cases[] = {
      {"FillOpacity=250\r\nLastEditMode=0\r\n", 100, CurveDrawMode::kBar},
      {"FillOpacity=-4\r\nLastEditMode=7\r\n", 0, CurveDrawMode::kSpline},
      {"FillOpacity= 64%\r\nLastEditMode=-1\r\n", 64, CurveDrawMode::kBar},
      {"FillOpacity=x\r\nLastEditMode=\r\n", 30, CurveDrawMode::kSpline},
      {"LastEditMode=65537\r\n", 30, CurveDrawMode::kSpline},
  };
  // Opacity is held to 0 through 100, so 250 becomes 100 and -4 becomes 0, while a value without a
  // number keeps 30. For the mode, -1 ends at kBar just as 0 does. 7 and 65537 end at the spline
  // mode, which is also the starting mode. 65537 would turn into 1 if it were cut to 16 bits, and
  // this case would then fail.
  for (const Case& c : cases) {
    CurveRegionType curve;
    curve.fillOpacity = 30;
    curve.lastEditMode = CurveDrawMode::kSpline;
    LoadFrom(curve, c.lines);
    EXPECT_EQ(curve.fillOpacity, c.opacity) << c.lines;
    EXPECT_EQ(curve.lastEditMode, c.mode) << c.lines;
  }
  // New descriptors show the built-in defaults, which the loop hides by setting both fields before
  // each load.
  EXPECT_EQ(CurveRegionType().lastEditMode, CurveDrawMode::kLine);
  EXPECT_EQ(CurveRegionType().fillOpacity, 100);
}

TEST_F(FillRegionTypesTest, VelocityFlagsAreOnOnlyForOne) {
  VelocityRegionType velocity;
  // LastEditAttack starts on, so yes really switches it off and is saved as 0. BarStyle is not
  // known here and has to come back behind the known keys.
  LoadFrom(velocity, "LastEditOnlySelected=1\r\nLastEditAttack=yes\r\nFillOpacity=7\r\nBarStyle=2\r\n");
  EXPECT_TRUE(velocity.lastEditOnlySelected);
  EXPECT_FALSE(velocity.lastEditAttack);
  EXPECT_EQ(velocity.fillOpacity, 7);
  const std::string expected =
      "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=0\r\nFillOpacity=7\r\nLastEditOnlySelected=1\r\n"
      "LastEditAttack=0\r\nBarStyle=2\r\n";
  EXPECT_EQ(Written(velocity), expected);
  EXPECT_EQ(Written(*velocity.Clone()), expected);
  // Flags whose keys are missing keep their defaults, one off and the other on.
  VelocityRegionType untouched;
  LoadFrom(untouched, "MinHeight=5\r\n");
  EXPECT_FALSE(untouched.lastEditOnlySelected);
  EXPECT_TRUE(untouched.lastEditAttack);
}

}  // namespace
