/*
 * Checks that the navigator descriptor, made by the factory, carries its heights and its unknown
 * keys through a load, a clone and a save.
 */
#include "editor/profiles/navigator_region_type.h"

#include <gtest/gtest.h>

#include "editor/profiles/region_kinds.h"
#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using NavigatorRegionTypeTest = tarvik_test::RegionSectionTest;

TEST_F(NavigatorRegionTypeTest, TheNavigatorKeepsItsHeightsAndTheKeysItDoesNotRead) {
  const auto made = RegionTypeFactoryById(static_cast<int>(RegionKind::kNavigator));
  ASSERT_NE(dynamic_cast<NavigatorRegionType*>(made.get()), nullptr);
  EXPECT_EQ(made->DisplayName(), L"Navigator");
  // The RegionType line is not written back, while Old is kept. Saving the copy shows that Clone
  // takes the unknown keys along.
  LoadFrom(*made, "RegionType=Navigator\r\nMinHeight=0\r\nMaxHeight=9999\r\nLastHeight=48\r\nOld=1\r\n");
  const auto copy = made->Clone();
  EXPECT_EQ(Written(*copy), "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=48\r\nOld=1\r\n");
}

}  // namespace
