#include "gui/painter/alpha_tiles.h"

#include <algorithm>

std::vector<Rect> PlanAlphaTiles(const Rect& area) {
  std::vector<Rect> tiles;
  if (area.IsEmpty()) return tiles;
  for (int y = area.y; y < area.Bottom(); y += kAlphaTileSide)
    for (int x = area.x; x < area.Right(); x += kAlphaTileSide)
      tiles.push_back({x, y, std::min(kAlphaTileSide, area.Right() - x), std::min(kAlphaTileSide, area.Bottom() - y)});
  return tiles;
}
