/*
 * Checks the event list descriptor's bar width and percent mode as they pass from section text to
 * fields and back. LoadFrom fills a descriptor, Written gives the text a save would produce, and
 * comparing whole texts also fixes the order of the keys. Keys the descriptor does not know have
 * to survive both a save and a clone.
 */
#include "editor/profiles/event_list_region_type.h"

#include <gtest/gtest.h>

#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using EventListRegionTypeTest = tarvik_test::RegionSectionTest;

TEST_F(EventListRegionTypeTest, TheDefaultSectionComesBackAndEveryKeyIsWrittenOnce) {
  constexpr const char* kDefaultKeys =
      "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=0\r\nBarWidth=40\r\nPercentMode=ValueAndBar\r\n";
  EventListRegionType list;
  LoadFrom(list, kDefaultKeys);
  EXPECT_EQ(list.barWidth, 40);
  EXPECT_EQ(list.percentMode, PercentMode::kValueAndBar);
  EXPECT_EQ(Written(list), kDefaultKeys);
  EXPECT_EQ(list.DisplayName(), L"Event List");
  EXPECT_EQ(list.Key(), "EventList");
}

TEST_F(EventListRegionTypeTest, HandEditedValues) {
  struct Case {
    const char* lines;
    std::int32_t barWidth;
    PercentMode mode;
  };
  // Every case starts from width 30 and Bar.
  const Case cases[] = {
      {"PercentMode=valueandbar\r\n", 30, PercentMode::kValueAndBar},
      {"PercentMode=VALUE\r\n", 30, PercentMode::kValue},
      {"PercentMode=Bars\r\n", 30, PercentMode::kBar},
      {"PercentMode=ValueAndBarX\r\nBarWidth=x\r\n", 30, PercentMode::kBar},
      {"PercentMode=\r\nBarWidth= 64px\r\n", 64, PercentMode::kBar},
  };
  // Mode names match whole and in any case, so VALUE is taken while Bars and ValueAndBarX leave
  // kBar. Numbers are looser: the blank before 64px is skipped and the text after the digits
  // ignored, which gives 64.
  for (const Case& c : cases) {
    EventListRegionType list;
    list.barWidth = 30;
    list.percentMode = PercentMode::kBar;
    LoadFrom(list, c.lines);
    EXPECT_EQ(list.barWidth, c.barWidth) << c.lines;
    EXPECT_EQ(list.percentMode, c.mode) << c.lines;
  }
}

TEST_F(EventListRegionTypeTest, ACloneCopiesTheSettingsAndAModeOutOfRangeWritesNoKey) {
  EventListRegionType list;
  // There is no LastHeight here, so the save shows it raised to the minimum of 20. RowStyle is an
  // unknown key and is written after the known ones.
  LoadFrom(list, "MinHeight=20\r\nBarWidth=60\r\nPercentMode=Bar\r\nRowStyle=2\r\n");
  auto copy = list.Clone();
  auto& clone = static_cast<EventListRegionType&>(*copy);
  EXPECT_EQ(Written(clone), Written(list));
  EXPECT_EQ(Written(list),
            "MinHeight=20\r\nMaxHeight=9999\r\nLastHeight=20\r\nBarWidth=60\r\nPercentMode=Bar\r\nRowStyle=2\r\n");
  // No mode has the value 5, so the save leaves out the PercentMode line instead of writing a name
  // for it.
  clone.percentMode = static_cast<PercentMode>(5);
  EXPECT_EQ(Written(clone), "MinHeight=20\r\nMaxHeight=9999\r\nLastHeight=20\r\nBarWidth=60\r\nRowStyle=2\r\n");
  EXPECT_EQ(list.percentMode, PercentMode::kBar);
}

}  // namespace
