/*
 * Checks how the embedded editor descriptor reads its setup section and what it saves. Each test
 * puts section text into a descriptor through the fixture's LoadFrom, then compares the fields, or
 * the text Written returns, with the expected values. The two tests share no state, as each builds
 * its own descriptors.
 */
#include "editor/profiles/embedded_editor_region_type.h"

#include <gtest/gtest.h>

#include "editor/profiles/region_kinds.h"
#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using EmbeddedEditorRegionTypeTest = tarvik_test::RegionSectionTest;

TEST_F(EmbeddedEditorRegionTypeTest, TheDefaultSectionComesBackInItsOrder) {
  constexpr const char* kDefaultKeys =
      "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=460\r\nTitleBar=1\r\nLastSharedTimeline=0\r\n"
      "LastMinimized=0\r\nLastNormalHeight=400\r\n";
  // The factory hands back the base type, so the cast proves the concrete kind. The pointer is
  // borrowed and stays valid only as long as made does.
  const std::unique_ptr<RegionType> made = RegionTypeFactoryById(static_cast<int>(RegionKind::kEmbeddedEditor));
  auto* embedded = dynamic_cast<EmbeddedEditorRegionType*>(made.get());
  ASSERT_NE(embedded, nullptr);
  // The starting height is 400 while the section says 460, so the text comparison below fails if
  // the load leaves this field alone.
  EXPECT_EQ(embedded->lastHeight, 400);
  LoadFrom(*embedded, kDefaultKeys);
  EXPECT_TRUE(embedded->titleBar);
  EXPECT_EQ(embedded->lastNormalHeight, 400);
  EXPECT_EQ(Written(*embedded), kDefaultKeys);
  EXPECT_EQ(embedded->Key(), "EmbeddedEditor");
  EXPECT_EQ(embedded->DisplayName(), L"Embedded Editor");
}

TEST_F(EmbeddedEditorRegionTypeTest, HandEditedValuesAndAClone) {
  struct Case {
    const char* lines;
    bool titleBar;
    bool minimized;
    std::int32_t normalHeight;
  };
  // Every case starts from a title bar, minimised, 300 pixels.
  const Case cases[] = {
      {"TitleBar=0\r\n", false, true, 300},
      {"TitleBar=yes\r\nLastMinimized=11\r\n", false, false, 300},
      {"LastNormalHeight=x\r\n", true, true, 300},
      {"LastNormalHeight=250\r\nLastMinimized=1\r\n", true, true, 250},
  };
  // A flag is on only when its value reads as 1: yes and 11 both turn off a flag that started on.
  // A height that is no number leaves the 300 in place.
  for (const Case& c : cases) {
    EmbeddedEditorRegionType embedded;
    embedded.lastMinimized = true;
    embedded.lastNormalHeight = 300;
    LoadFrom(embedded, c.lines);
    EXPECT_EQ(embedded.titleBar, c.titleBar) << c.lines;
    EXPECT_EQ(embedded.lastMinimized, c.minimized) << c.lines;
    EXPECT_EQ(embedded.lastNormalHeight, c.normalHeight) << c.lines;
    const auto copy = embedded.Clone();
    EXPECT_EQ(Written(*copy), Written(embedded)) << c.lines;
  }
}

}  // namespace
