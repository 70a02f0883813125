#pragma once
// The arithmetic of the Start page's tile grid: how high and wide the tiles
// are and how many rows fit in the tile area, and what the tile-size buttons
// make of the frame's tile height.

#include <cstdint>
#include <optional>

// Tiles are never lower than this, and a tile height read from the setup file
// is raised to it, so no smaller value ever reaches the layout.
inline constexpr std::int32_t kMinimumTileHeight = 100;

struct TileGrid {
  std::int32_t tileWidth = 0;
  std::int32_t tileHeight = 0;
  std::int32_t rows = 1;
};

// The grid for the usable height (the tile area less the labels' room), the
// wanted tile height, the gap between tiles and the screen's aspect (width
// over height).
TileGrid PlanTileGrid(std::int32_t usableHeight, std::int32_t wantedTileHeight, std::int32_t gap, double screenAspect);

// The tile height that fits one row fewer, or none when only one row fits.
std::optional<std::int32_t> IncreasedTileHeight(std::int32_t usableHeight, std::int32_t tileHeight, std::int32_t gap);
// The tile height that fits one row more, or none when that would be lower
// than the minimum.
std::optional<std::int32_t> DecreasedTileHeight(std::int32_t usableHeight, std::int32_t tileHeight, std::int32_t gap);
