/*
 * Works out the Start page's tile grid, tile positions and scroll offsets, keeping no state
 * between calls. The grid from PlanTileGrid is what FlowTileSections fills with columns, and the
 * width it reports bounds the scroll functions. The increase and decrease functions count the rows
 * that fit at the present tile height, then solve for one row fewer or more.
 */
#include "pages/start/start_page_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Guards every division by a tile height: callers may pass what a setup file
// held.
std::int32_t AtLeastMinimum(std::int32_t height) { return std::max(height, kMinimumTileHeight); }

}  // namespace

TileGrid PlanTileGrid(std::int32_t usableHeight, std::int32_t wantedTileHeight, std::int32_t gap, double screenAspect) {
  TileGrid grid;
  // The wanted height only picks a row count; the tiles then stretch to fill it. For 650 usable,
  // 200 wanted and a gap of 10, 3 rows give (650 - 20) / 3 = 210.
  const std::int32_t wantedRows = std::max(1, usableHeight / AtLeastMinimum(wantedTileHeight));
  grid.tileHeight = AtLeastMinimum((usableHeight - (wantedRows - 1) * gap) / wantedRows);
  grid.tileWidth = static_cast<std::int32_t>(std::lround(grid.tileHeight * screenAspect));
  // Counted again because raising the height to the minimum can cost a row: 210 usable, 100 wanted
  // and a gap of 20 plan 2 rows of 95, which become 100 high, and only 230 / 120 = 1 fits.
  grid.rows = std::max(1, (usableHeight + gap) / (grid.tileHeight + gap));
  return grid;
}

std::optional<std::int32_t> IncreasedTileHeight(std::int32_t usableHeight, std::int32_t tileHeight, std::int32_t gap) {
  const std::int32_t rows = (gap + usableHeight) / (gap + AtLeastMinimum(tileHeight));
  if (rows < 2) return std::nullopt;
  return (usableHeight - gap * (rows - 2)) / (rows - 1);
}

std::optional<std::int32_t> DecreasedTileHeight(std::int32_t usableHeight, std::int32_t tileHeight, std::int32_t gap) {
  const std::int32_t rows = std::max(1, (gap + usableHeight) / (gap + AtLeastMinimum(tileHeight)));
  // One row more means rows + 1 tiles with rows gaps between them: 650 usable at height 210 and
  // gap 10 holds 3 rows, so 620 / 4 = 155.
  const std::int32_t smaller = (usableHeight - gap * rows) / (rows + 1);
  if (smaller < kMinimumTileHeight) return std::nullopt;
  return smaller;
}

TileFlow FlowTileSections(const std::vector<std::size_t>& tileCounts, const TileGrid& grid, std::int32_t gap,
                          std::int32_t lineHeight) {
  const std::int32_t top = 2 * lineHeight;
  const std::size_t rows = static_cast<std::size_t>(std::max(1, grid.rows));
  TileFlow flow;
  std::int32_t x = 4 * lineHeight;
  for (const std::size_t count : tileCounts) {
    SectionFlow& section = flow.sections.emplace_back();
    // The empty section stays in the list, so sections keep the same indexes as tileCounts.
    if (count == 0) continue;
    const std::int32_t start = x;
    std::size_t inColumn = 0;
    for (std::size_t i = 0; i < count; ++i) {
      section.tiles.push_back({x, top + static_cast<std::int32_t>(inColumn) * (grid.tileHeight + gap),
                               grid.tileWidth, grid.tileHeight});
      if (++inColumn == rows) {
        x += grid.tileWidth + gap;
        inColumn = 0;
      }
    }
    // A full last column has already stepped past its gap, which is taken back here; either way x
    // ends at the last tile's right edge.
    x += inColumn > 0 ? grid.tileWidth : -gap;
    x += 4 * lineHeight;
    section.label = {start, 0, x - start, top};
  }
  flow.contentWidth = x;
  return flow;
}

std::int32_t ClampStripX(std::int32_t x, std::int32_t visibleWidth, std::int32_t contentWidth) {
  // The outer min wins when the strip is narrower than the view: 800 visible and 500 wide would
  // give at least 300, and 0 is returned.
  return std::min(0, std::max(x, visibleWidth - contentWidth));
}

std::int32_t WheelScrolledX(std::int32_t x, double notches, std::int32_t visibleWidth, std::int32_t contentWidth) {
  return ClampStripX(x + static_cast<std::int32_t>(visibleWidth * notches * 0.0625), visibleWidth, contentWidth);
}

std::int32_t SectionJumpOffset(std::int32_t left, std::int32_t right, std::int32_t pageWidth,
                               std::int32_t contentWidth, std::int32_t lineHeight) {
  const std::int32_t width = right - left;
  std::int32_t offset = left - 2 * lineHeight;
  if (width < pageWidth - 4 * lineHeight) offset = left - (pageWidth - width) / 2;
  return std::max(0, std::min(offset, contentWidth - pageWidth));
}
