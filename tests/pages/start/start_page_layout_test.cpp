#include "pages/start/start_page_layout.h"

#include <gtest/gtest.h>

TEST(TileGrid, RowsAndTileSizeForTheUsableHeight) {
  struct Case {
    std::int32_t usable, wanted;
    std::int32_t height, width, rows;
  };
  const Case cases[] = {
      {620, 200, 200, 356, 3},  // three rows of 200 and their gaps fit
      {620, 300, 305, 542, 2},
      {150, 200, 150, 267, 1},  // taller than the area: one row, at least
      {80, 200, 100, 178, 1},   // never lower than the minimum
      {620, 0, 100, 178, 5},    // a zero height from a setup file divides by nothing
      {620, -10, 100, 178, 5},
  };
  for (const Case& c : cases) {
    const TileGrid grid = PlanTileGrid(c.usable, c.wanted, 10, 16.0 / 9.0);
    EXPECT_EQ(grid.tileHeight, c.height) << c.usable << " " << c.wanted;
    EXPECT_EQ(grid.tileWidth, c.width) << c.usable << " " << c.wanted;
    EXPECT_EQ(grid.rows, c.rows) << c.usable << " " << c.wanted;
  }
}

TEST(TileGrid, TheSizeButtonsGiveOneRowFewerOrMore) {
  const std::int32_t usable = 620;
  const std::int32_t gap = 10;
  const auto rows = [&](std::int32_t height) { return PlanTileGrid(usable, height, gap, 1.0).rows; };
  const std::int32_t start = 200;
  ASSERT_EQ(rows(start), 3);
  const std::optional<std::int32_t> bigger = IncreasedTileHeight(usable, start, gap);
  ASSERT_TRUE(bigger);
  EXPECT_EQ(rows(*bigger), 2);
  const std::optional<std::int32_t> smaller = DecreasedTileHeight(usable, start, gap);
  ASSERT_TRUE(smaller);
  EXPECT_EQ(rows(*smaller), 4);

  // One row only: no bigger tile. Below the minimum: no smaller tile.
  EXPECT_FALSE(IncreasedTileHeight(usable, 400, gap));
  EXPECT_FALSE(DecreasedTileHeight(usable, 110, gap));
}
