#include "app/lists/window_cascade.h"

#include <algorithm>

Point CascadeWindowPosition(Point start, int windowHeight, int workTop, int workBottom,
                            const std::vector<Point>& shownPositions) {
  const int limit = std::max(workBottom - windowHeight, workTop);
  const int wrap = std::min(limit, start.y);
  Point at = start;
  // Every step moves right, so each shown window is met at most once and
  // the walk ends.
  for (std::size_t i = 0; i < shownPositions.size();) {
    if (shownPositions[i] == at) {
      at.x += kWindowCascadeStep;
      at.y += kWindowCascadeStep;
      i = 0;
    } else {
      ++i;
    }
    if (at.y > limit) at.y = wrap;
  }
  return at;
}
