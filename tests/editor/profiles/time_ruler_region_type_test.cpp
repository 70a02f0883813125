/*
 * Checks how the ruler region names itself and how its switches survive loading and saving.
 * Settings go in as key lines through LoadFrom and come back as text through Written, so the order
 * of the saved keys is checked as well. The name is worked out from the four range switches at the
 * moment it is asked for.
 */
#include "editor/profiles/time_ruler_region_type.h"

#include <gtest/gtest.h>

#include "editor/profiles/region_kinds.h"
#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using TimeRulerRegionTypeTest = tarvik_test::RegionSectionTest;
using S = TimeRulerRegionType;

TEST_F(TimeRulerRegionTypeTest, ANewRulerShowsEverythingButHidesAndSlidesNot) {
  const auto made = RegionTypeFactoryById(static_cast<int>(RegionKind::kTimeRuler));
  // The pointer is borrowed from made, which must stay alive while ruler is used. The cast gives
  // null if the factory built another type, and the assertion then stops the test before the first
  // use.
  auto* ruler = dynamic_cast<TimeRulerRegionType*>(made.get());
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(ruler->DisplayName(), L"Timeline Ruler");
  EXPECT_EQ(Written(*ruler),
            "Height=0\r\nShowNumbers=1\r\nShowClockAboveBars=1\r\nShowCursor=1\r\nShowSegment=1\r\nShowPunch=1\r\n"
            "ShowLoop=1\r\nAutoHide=0\r\nMouseZoom=1\r\nMouseSlide=0\r\n");
}

TEST_F(TimeRulerRegionTypeTest, TheDisplayNameNamesTheOnlyShownRange) {
  struct Case {
    bool cursor, segment, punch, loop;
    const wchar_t* name;
  };
  const Case cases[] = {
      {false, false, false, true, L"Timeline Ruler (Loop)"},  {false, false, true, false, L"Timeline Ruler (Punch)"},
      {false, true, false, false, L"Timeline Ruler (Segment)"}, {true, false, false, false, L"Timeline Ruler (Cursor)"},
      {true, false, false, true, L"Timeline Ruler"},            {false, false, false, false, L"Timeline Ruler"},
  };
  for (const Case& c : cases) {
    // A fresh ruler starts with all four range switches on, so each case sets all four. One switch
    // on adds its range to the name; none, or two such as cursor and loop, give the plain name.
    TimeRulerRegionType ruler;
    ruler.switches[S::kShowCursor] = c.cursor;
    ruler.switches[S::kShowSegment] = c.segment;
    ruler.switches[S::kShowPunch] = c.punch;
    ruler.switches[S::kShowLoop] = c.loop;
    EXPECT_EQ(ruler.DisplayName(), c.name);
  }
}

TEST_F(TimeRulerRegionTypeTest, OnlyAOneSwitchesOnAndAMissingKeyKeepsTheDefault) {
  TimeRulerRegionType ruler;
  LoadFrom(ruler, "RegionType=TimeRuler\r\nHeight=0\r\nShowNumbers=yes\r\nShowLoop=0\r\nAutoHide=1\r\nMouseSlide=01\r\n"
                  "Extra=7\r\n");
  // ShowNumbers starts on, so "yes" is read as off and not skipped as unreadable.
  EXPECT_FALSE(ruler.Get(S::kShowNumbers));
  EXPECT_FALSE(ruler.Get(S::kShowLoop));
  EXPECT_TRUE(ruler.Get(S::kAutoHide));
  EXPECT_FALSE(ruler.Get(S::kMouseSlide));
  EXPECT_TRUE(ruler.Get(S::kShowPunch));  // missing: the default
  const auto copy = ruler.Clone();
  const std::string expected =
      "Height=0\r\nShowNumbers=0\r\nShowClockAboveBars=1\r\nShowCursor=1\r\nShowSegment=1\r\nShowPunch=1\r\n"
      "ShowLoop=0\r\nAutoHide=1\r\nMouseZoom=1\r\nMouseSlide=0\r\nExtra=7\r\n";
  EXPECT_EQ(Written(ruler), expected);
  EXPECT_EQ(Written(*copy), expected);
}

TEST_F(TimeRulerRegionTypeTest, ALastHeightEqualToTheFixedHeightIsLeftOutAndADifferentOneKept) {
  TimeRulerRegionType same;
  LoadFrom(same, "RegionType=TimeRuler\r\nHeight=0\r\nLastHeight=0\r\nShowNumbers=0\r\n");
  // The first 23 characters are the ten of the Height line with its line end and the thirteen of
  // the next key, so a LastHeight line in between would show.
  EXPECT_EQ(Written(same).substr(0, 23), "Height=0\r\nShowNumbers=0");
  TimeRulerRegionType other;
  LoadFrom(other, "RegionType=TimeRuler\r\nHeight=0\r\nLastHeight=18\r\n");
  EXPECT_EQ(Written(other).substr(0, 23), "Height=0\r\nLastHeight=18");
}

}  // namespace
