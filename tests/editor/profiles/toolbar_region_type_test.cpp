/*
 * Checks how a toolbar region reads its numbered element keys, writes them back and derives its
 * name, and that the catalogue behind this maps keys and ids both ways. Loading turns keys into
 * elementIds; saving and naming work from those ids alone, so the spelling in the file is not
 * kept.
 */
#include "editor/profiles/toolbar_region_type.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/profiles/toolbar_catalogue.h"
#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using ToolbarRegionTypeTest = tarvik_test::RegionSectionTest;
using Ids = std::vector<std::int32_t>;

TEST_F(ToolbarRegionTypeTest, ElementKeys) {
  struct Case {
    const char* lines;
    Ids ids;
  };
  // Every case starts from the elements Undo, Redo.
  const Case cases[] = {
      {"ElementCount=0\r\nElement1=Play\r\n", {65734, 65735}},
      {"Element1=Play\r\n", {65734, 65735}},
      {"ElementCount=x\r\nElement1=Play\r\n", {65734, 65735}},
      {"ElementCount=5\r\nElement1=Play\r\nElement2=Stop\r\nElement4=Loop\r\nElement5=Record\r\nElement6=Power\r\n",
       {65761, 65760, 65762, 65764}},
      {"ElementCount=3\r\nElement1=stretch\r\nElement2=punch\r\nElement3=Punch\r\n", {65726, 65766, 65767}},
      {"ElementCount=5\r\nElement1=MenuEdit\r\nElement2=UndoMenu\r\nElement3=RedoMenu\r\nElement4=Monitor\r\n"
       "Element5=menuedit\r\n",
       {65733, 65734, 65735, 65759}},
      {"ElementCount=2\r\nElement1=Sequence edit toolbar\r\nElement2=Nothing\r\n", {}},
  };
  // A count that is zero, missing or unreadable leaves the starting elements in place. A positive
  // count replaces them, even with nothing when no key is known. With a count of 5, the missing
  // Element3 is skipped and Element6 is not read, which leaves Play, Stop, Loop and Record.
  for (const Case& c : cases) {
    ToolbarRegionType toolbar;
    toolbar.elementIds = {65734, 65735};
    LoadFrom(toolbar, c.lines);
    EXPECT_EQ(toolbar.elementIds, c.ids) << c.lines;
  }
}

TEST_F(ToolbarRegionTypeTest, SavesTheCatalogueKeysAfterTheHeights) {
  ToolbarRegionType toolbar;
  EXPECT_EQ(Written(toolbar), "Height=0\r\nElementCount=0\r\n");
  // Punch stands for two elements, so three keys are saved as four. Element9 lies past the count
  // and is dropped on saving, while the unknown Dock is kept after the elements.
  LoadFrom(toolbar, "Height=42\r\nElementCount=3\r\nElement1=centeralign\r\nElement2=PLAY\r\nElement3=Punch\r\n"
                    "Element9=Stop\r\nDock=Top\r\n");
  EXPECT_EQ(Written(toolbar),
            "Height=42\r\nElementCount=4\r\nElement1=CenterAlign\r\nElement2=Play\r\nElement3=PunchIn\r\n"
            "Element4=PunchOut\r\nDock=Top\r\n");
  EXPECT_EQ(toolbar.Clone()->DisplayName(), L"Toolbar (Transport)");
}

TEST(ToolbarDisplayName, NamesTheOneFamilyOfTheElements) {
  struct Case {
    Ids ids;
    const wchar_t* name;
  };
  const Case cases[] = {
      {{}, L"Toolbar"},
      {{65761, 65772}, L"Toolbar (Transport)"},
      {{65761, 65759, 65723}, L"Toolbar (Transport)"},
      {{65761, 65734}, L"Toolbar"},
      {{65733, 65746, 65750}, L"Toolbar (Edit)"},
      {{65751, 65755, 65726}, L"Toolbar (Track)"},
      {{65727, 65722}, L"Toolbar (Editor profile bar)"},
  };
  // Elements of two families, such as Play with Undo, give the plain name, as does an empty
  // toolbar. Some elements leave the family open: 65726, the stretch, does not keep a toolbar from
  // being named Track.
  for (const Case& c : cases) {
    ToolbarRegionType toolbar;
    toolbar.elementIds = c.ids;
    EXPECT_EQ(toolbar.DisplayName(), c.name);
  }
}

TEST(ToolbarCatalogue, EveryElementHasAKeyThatFindsIt) {
  int elements = 0;
  for (const ToolbarCatalogueEntry& entry : ToolbarCatalogue()) {
    // Entries without a key can't make the round trip, because looking up an empty key gives 0.
    if (entry.key.empty()) continue;
    ++elements;
    EXPECT_EQ(ToolbarElementForKey(entry.key), entry.id);
    EXPECT_EQ(ToolbarElementKey(entry.id), entry.key);
  }
  EXPECT_EQ(elements, 46);
  EXPECT_EQ(ToolbarElementKey(65718), "");
  EXPECT_EQ(ToolbarElementKey(0), "");
  EXPECT_EQ(ToolbarElementForKey(""), 0);
}

}  // namespace

namespace {

// A setup file's element count is only a claim: the largest one loads at
// once and keeps at most kMaxElements elements.
TEST_F(ToolbarRegionTypeTest, AHugeElementCountLoadsAtOnceWithinTheLimit) {
  std::string lines = "ElementCount=2147483647\r\n";
  // Five lines more than the limit are supplied, so it is the limit that ends the list and not a
  // lack of keys. The repeated Stop counts each time.
  for (int n = 1; n <= ToolbarRegionType::kMaxElements + 5; ++n) lines += "Element" + std::to_string(n) + "=Stop\r\n";
  ToolbarRegionType toolbar;
  LoadFrom(toolbar, lines);
  EXPECT_EQ(toolbar.elementIds.size(), std::size_t(ToolbarRegionType::kMaxElements));
}

}  // namespace
