#pragma once
// The arithmetic of the Start page's tile grid: how high and wide the tiles
// are and how many rows fit in the tile area, what the tile-size buttons
// make of the frame's tile height, where the sections' tiles and labels go
// and how far the strip scrolls.

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/geometry/rect.h"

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

// One section's place in the strip: its tiles' picture rectangles in order
// and its label's rectangle (empty for a section without tiles).
struct SectionFlow {
  std::vector<Rect> tiles;
  Rect label;
};

struct TileFlow {
  std::vector<SectionFlow> sections;
  // The strip's width: where the last section's trailing space ends.
  std::int32_t contentWidth = 0;
};

// Lays the sections out left to right in columns of the grid's rows, from
// x = 4L and y = 2L (L: the label font's line height). Every section starts
// a column at the top; a partly filled last column closes without a gap and
// 4L follow the section. A label spans its section and the space after it,
// 2L high at the top of the strip. Sections without tiles take no room.
TileFlow FlowTileSections(const std::vector<std::size_t>& tileCounts, const TileGrid& grid, std::int32_t gap,
                          std::int32_t lineHeight);

// The strip's x after a wheel turn of the notches (positive away from the
// user) from x, for a visible width and the strip's width: a sixteenth of
// the width per notch, kept between the strip's end and its start.
std::int32_t WheelScrolledX(std::int32_t x, double notches, std::int32_t visibleWidth, std::int32_t contentWidth);
// x kept between the strip's end (visible width - strip width) and 0.
std::int32_t ClampStripX(std::int32_t x, std::int32_t visibleWidth, std::int32_t contentWidth);

// The offset (how far the strip is scrolled, >= 0) that shows the section
// spanning left..right: its left edge less 2L, or centred when it is
// narrower than the page less 4L; kept inside the strip.
std::int32_t SectionJumpOffset(std::int32_t left, std::int32_t right, std::int32_t pageWidth,
                               std::int32_t contentWidth, std::int32_t lineHeight);
