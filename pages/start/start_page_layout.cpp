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
  const std::int32_t wantedRows = std::max(1, usableHeight / AtLeastMinimum(wantedTileHeight));
  grid.tileHeight = AtLeastMinimum((usableHeight - (wantedRows - 1) * gap) / wantedRows);
  grid.tileWidth = static_cast<std::int32_t>(std::lround(grid.tileHeight * screenAspect));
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
  const std::int32_t smaller = (usableHeight - gap * rows) / (rows + 1);
  if (smaller < kMinimumTileHeight) return std::nullopt;
  return smaller;
}
