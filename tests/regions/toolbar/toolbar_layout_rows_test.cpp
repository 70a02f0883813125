// The toolbar dialog's Layout rows: what Insert, Move up, Move down and
// Remove make of them, and what Apply stores.
#include "regions/toolbar/toolbar_layout_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/profiles/toolbar_grouping.h"
#include "editor/profiles/toolbar_region_type.h"
#include "tests/support/model_fixtures.h"

namespace {

// Element ids as a toolbar stores them; the two grouping ids name whole sets of elements that
// Insert spreads out into rows.
constexpr std::int32_t kSeparator = 65723, kSpace = 65724, kSlice = 65725, kStretch = 65726;
constexpr std::int32_t kUndo = 65734, kRedo = 65735, kTrackGrouping = 65720, kSequenceEditGrouping = 65718;

// The rows hold pointers to catalogue entries, so the tests compare and build them through this
// lookup. Rows and Marked read the id through the pointer, so the ids used there must be in the
// catalogue.
const ToolbarCatalogueEntry* Entry(std::int32_t id) { return ToolbarCatalogueEntryFor(id); }

// Rows of the ids; the ids marked by a negative sign are selected.
ToolbarLayoutRows Rows(std::vector<std::int32_t> ids, int current) {
  ToolbarLayoutRows rows;
  for (const std::int32_t id : ids) {
    rows.entries.push_back(Entry(id < 0 ? -id : id));
    rows.selected.push_back(id < 0);
  }
  // The current row is an index that may equal the number of entries, meaning the empty row below
  // the last one, or be -1 for none.
  rows.current = current;
  return rows;
}

// The reverse of Rows: {kUndo, -kRedo} says that both rows are there and the second is selected.
// One comparison thus covers order and selection.
std::vector<std::int32_t> Marked(const ToolbarLayoutRows& rows) {
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < rows.entries.size(); ++i)
    ids.push_back(rows.selected[i] ? -rows.entries[i]->id : rows.entries[i]->id);
  return ids;
}

TEST(ToolbarLayoutRows, OpenWithTheKnownElementsFirstRowCurrent) {
  ToolbarRegionType toolbar;
  const auto grouping = ToolbarGrouping(kSequenceEditGrouping);
  toolbar.elementIds.assign(grouping.begin(), grouping.end());
  EXPECT_EQ(LayoutRowsOf(toolbar).Count(), 26);

  // The ids 0, 65747 and 12345 give no row, so the two known ones close up. The first row opens
  // both selected and current.
  toolbar.elementIds = {kUndo, 0, 65747, 12345, kRedo};
  const ToolbarLayoutRows rows = LayoutRowsOf(toolbar);
  EXPECT_EQ(Marked(rows), (std::vector<std::int32_t>{-kUndo, kRedo}));
  EXPECT_EQ(rows.current, 0);

  toolbar.elementIds.clear();
  // With no entries, index 0 is already the empty row, so a first Insert has a place to go.
  EXPECT_EQ(LayoutRowsOf(toolbar).current, 0);  // the empty row
}

TEST(ToolbarLayoutRows, InsertPlacesTheChosenRowsAtTheCurrentRow) {
  // The catalogue's first entry is a heading, which can be chosen in the list but is no element.
  const ToolbarCatalogueEntry* heading = &ToolbarCatalogue()[0];
  const std::vector<std::int32_t> trackToolbar(ToolbarGrouping(kTrackGrouping).begin(),
                                               ToolbarGrouping(kTrackGrouping).end());
  std::vector<std::int32_t> trackThenSeparator = trackToolbar;
  trackThenSeparator.push_back(kSeparator);
  struct Case {
    const char* name;
    std::vector<std::int32_t> before;
    int current;
    std::vector<const ToolbarCatalogueEntry*> chosen;
    std::vector<std::int32_t> after;
    int newCurrent;
    // Counts the chosen entries that were used, not the rows they gave: the track grouping adds 11
    // rows but counts as one, and a heading counts as none.
    int processed;
  } cases[] = {
      {"on the empty row it appends", {kRedo}, 1, {Entry(kUndo)}, {kRedo, kUndo}, 2, 1},
      {"in front of the current row", {kRedo, kSpace}, 1, {Entry(kUndo), Entry(kSlice)}, {kRedo, kUndo, kSlice, kSpace}, 3, 2},
      {"a grouping inserts its elements", {}, 0, {Entry(kTrackGrouping)}, trackToolbar, 11, 1},
      {"a grouping and an element", {}, 0, {Entry(kTrackGrouping), Entry(kSeparator)}, trackThenSeparator, 12, 2},
      {"headings are skipped", {kRedo}, 0, {heading, Entry(kUndo)}, {kUndo, kRedo}, 1, 1},
      {"selection keeps to its rows", {-kRedo}, 0, {Entry(kUndo)}, {kUndo, -kRedo}, 1, 1},
      {"no current row, nothing", {kRedo}, -1, {Entry(kUndo)}, {kRedo}, -1, 0},
  };
  for (const Case& c : cases) {
    ToolbarLayoutRows rows = Rows(c.before, c.current);
    EXPECT_EQ(InsertCatalogueRows(rows, c.chosen), c.processed) << c.name;
    EXPECT_EQ(Marked(rows), c.after) << c.name;
    // The current row moves on by the number of rows inserted, so it stays on the row it was on:
    // with two rows put in front of index 1 it becomes 3. A further Insert then follows the
    // earlier one.
    EXPECT_EQ(rows.current, c.newCurrent) << c.name;
  }
}

// The block starts one step from the first selected row, held between the top and the end of the
// unselected rows. In the first case rows 2 and 5 are selected, so the block starts at 1 and reads
// a, c, f, b, d, e.
TEST(ToolbarLayoutRows, MoveClosesTheSelectedRowsIntoOneBlock) {
  constexpr std::int32_t a = kUndo, b = kRedo, c = kSpace, d = kSlice, e = kStretch, f = kSeparator;
  struct Case {
    const char* name;
    std::vector<std::int32_t> before;
    int step;
    std::vector<std::int32_t> after;
    int current;
  } cases[] = {
      {"rows 2 and 5 up", {a, b, -c, d, e, -f}, -1, {a, -c, -f, b, d, e}, 1},
      {"row 0 up stays", {-a, b, c}, -1, {-a, b, c}, 0},
      {"a middle row down", {a, -b, c}, 1, {a, c, -b}, 2},
      {"the last row down stays last", {a, b, -c}, 1, {a, b, -c}, 2},
      {"two separate rows down", {-a, b, -c, d}, 1, {b, -a, -c, d}, 1},
  };
  for (const Case& k : cases) {
    ToolbarLayoutRows rows = Rows(k.before, 0);
    // The result tells whether there was a selection, not whether a row moved: row 0 moved up
    // stays put and still gives true.
    EXPECT_TRUE(MoveSelectedRows(rows, k.step)) << k.name;
    EXPECT_EQ(Marked(rows), k.after) << k.name;
    EXPECT_EQ(rows.current, k.current) << k.name;
  }
  ToolbarLayoutRows none = Rows({a, b}, 1);
  EXPECT_FALSE(MoveSelectedRows(none, -1));
  // Without a selection the current row isn't reset to a block start either.
  EXPECT_EQ(none.current, 1);
}

TEST(ToolbarLayoutRows, RemoveDeletesTheSelectedRowsAndSelectsTheFormerCurrentIndex) {
  ToolbarLayoutRows rows = Rows({kUndo, -kRedo, kSpace, -kSlice}, 1);
  EXPECT_TRUE(RemoveSelectedRows(rows));
  // Rows 1 and 3 go, and kSpace slides into index 1. The current index is kept and the row now
  // there is selected, so pressing Remove again takes the next one.
  EXPECT_EQ(Marked(rows), (std::vector<std::int32_t>{kUndo, -kSpace}));
  EXPECT_EQ(rows.current, 1);

  ToolbarLayoutRows last = Rows({kUndo, -kRedo}, 1);
  EXPECT_TRUE(RemoveSelectedRows(last));
  EXPECT_EQ(Marked(last), (std::vector<std::int32_t>{kUndo}));
  // One entry is left, so index 1 is the empty row and there is no row to select.
  EXPECT_EQ(last.current, 1);  // the empty row

  ToolbarLayoutRows none = Rows({kUndo, kRedo}, 1);
  EXPECT_FALSE(RemoveSelectedRows(none));
  EXPECT_EQ(Marked(none), (std::vector<std::int32_t>{kUndo, kRedo}));
}

TEST(ToolbarLayoutRows, ApplyRewritesTheElementsAndFixesTheHeight) {
  struct Case {
    int minHeight, maxHeight, lastHeight, height;
    // One signal for the element list, plus one each for a minimum and a maximum that change. From
    // 20 and 60 to 30 both change, which makes 3; the last height going from 40 to 30 adds none.
    int wantHeight, wantLast, signals;
  } cases[] = {
      {0, 9999, 0, 0, 0, 0, 2},      // unchanged elements still rewrite; the maximum comes down
      {0, 0, 0, 0, 0, 0, 1},         // already fixed: only the element list
      {20, 60, 40, 30, 30, 30, 3},   // new minimum, then the maximum follows
      {40, 40, 40, 128, 128, 128, 3},
  };
  for (const Case& c : cases) {
    ToolbarRegionType toolbar;
    toolbar.elementIds = {kUndo, 12345};
    toolbar.minHeight = c.minHeight;
    toolbar.maxHeight = c.maxHeight;
    toolbar.lastHeight = c.lastHeight;
    // Attached once the starting values are in place, so it counts what storing alone sends.
    tarvik_test::SignalProbe changed(toolbar.Changed);
    StoreToolbarLayout(toolbar, LayoutRowsOf(toolbar), c.height);
    // The unknown id was dropped when the rows were made, so storing them removes it from the
    // toolbar as well.
    EXPECT_EQ(toolbar.elementIds, (std::vector<std::int32_t>{kUndo}));
    EXPECT_EQ(toolbar.minHeight, c.wantHeight);
    EXPECT_EQ(toolbar.maxHeight, c.wantHeight);
    EXPECT_EQ(toolbar.lastHeight, c.wantLast);
    EXPECT_EQ(changed.count, c.signals) << c.minHeight << "/" << c.maxHeight << " -> " << c.height;
  }
}

}  // namespace
