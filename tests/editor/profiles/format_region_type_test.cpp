/*
 * Checks the format lane descriptor, whose Show setting picks the marker or the tempo lane and
 * also decides the display name. Section text goes in through LoadFrom and comes back through
 * Written, or the field is read directly.
 */
#include "editor/profiles/format_region_type.h"

#include <gtest/gtest.h>

#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using FormatRegionTypeTest = tarvik_test::RegionSectionTest;

TEST_F(FormatRegionTypeTest, TheDefaultSectionsComeBackAndNameTheirLane) {
  for (const char* keys : {"Height=0\r\nShow=Marker\r\n", "Height=0\r\nShow=Tempo\r\n"}) {
    FormatRegionType format;
    LoadFrom(format, keys);
    EXPECT_EQ(Written(format), keys);
  }
  FormatRegionType format;
  // Minimum and maximum are equal in this region, which is why its sections hold a single Height
  // key and not the three height keys.
  EXPECT_EQ(format.maxHeight, 0);
  EXPECT_EQ(format.Key(), "Format");
  EXPECT_EQ(format.DisplayName(), L"Format (Marker)");
  format.show = FormatShow::kTempo;
  EXPECT_EQ(format.DisplayName(), L"Format (Tempo)");
}

TEST_F(FormatRegionTypeTest, HandEditedValues) {
  struct Case {
    const char* lines;
    FormatShow show;
  };
  // Every case starts from Tempo.
  const Case cases[] = {
      {"Show=marker\r\n", FormatShow::kMarker},
      {"Show=TEMPO\r\n", FormatShow::kTempo},
      {"Show=Markers\r\n", FormatShow::kTempo},
      {"Show=\r\n", FormatShow::kTempo},
  };
  // Starting from Tempo means an unknown name such as Markers must leave the field alone; a
  // fallback to the marker lane would fail.
  for (const Case& c : cases) {
    FormatRegionType format;
    format.show = FormatShow::kTempo;
    LoadFrom(format, c.lines);
    EXPECT_EQ(format.show, c.show) << c.lines;
  }
}

TEST_F(FormatRegionTypeTest, ACloneCopiesTheSettingsAndKeepsTheKeysItDoesNotKnow) {
  FormatRegionType format;
  LoadFrom(format, "Height=24\r\nShow=Tempo\r\nLaneColor=3\r\n");
  auto copy = format.Clone();
  auto& clone = static_cast<FormatRegionType&>(*copy);
  EXPECT_EQ(Written(clone), Written(format));
  EXPECT_EQ(Written(format), "Height=24\r\nShow=Tempo\r\nLaneColor=3\r\n");
  // Changing the clone must not reach the original.
  clone.show = FormatShow::kMarker;
  EXPECT_EQ(format.show, FormatShow::kTempo);
}

}  // namespace
