#pragma once
// The arithmetic of the region stack, apart from the windows: how the
// view's height is shared among the panes and how a dragged boundary moves
// their heights. Each pane is known by its current height, whether it
// gives and takes room last (the Navigator and Velocity kinds), and the
// clamp of its region (its descriptor's height limits).

#include <cstddef>
#include <functional>
#include <vector>

struct StackPane {
  int height = 0;
  bool yieldsLast = false;
};

// The clamp of pane i.
using StackClamp = std::function<int(std::size_t index, int height)>;

// Fits the clamped heights into the view's height: with too little room
// the panes shrink (the others top to bottom, then the last-yielding
// ones), then whole panes are dropped from the bottom while the excess
// still covers them; with room to spare they grow in the same order.
// Returns how many panes, from the top, stay shown.
std::size_t FitRegionStack(std::vector<StackPane>& panes, const StackClamp& clamp, int viewHeight);

// Moves the top boundary of pane `index` to y, clamped so that the panes
// above and the shown panes from `index` down keep within their limits;
// the panes above give or take the change nearest first, the rest goes to
// `index` and those below. Returns the boundary used.
int MoveStackBoundary(std::vector<StackPane>& panes, std::size_t shownCount, const StackClamp& clamp,
                      std::size_t index, int y, int viewHeight);
