#pragma once
// The row arithmetic of object list views: how many rows the visible-row
// cache holds for a list height, and whether a point inside a row drops
// into the row rather than between rows.

#include <cstdint>

// 0 for no height; else one record per whole row, one for the row cut at
// the bottom, and one more when the cut row shows more than one pixel.
std::int32_t ObjectListRowCacheSize(std::int32_t listHeight, std::int32_t rowHeight);

// The middle half of a row, [rowHeight / 4, rowHeight - rowHeight / 4),
// drops into it; offset is the position inside the row.
bool IsInObjectListIntoBand(std::int32_t offsetInRow, std::int32_t rowHeight);
