/*
 * Shares out heights with the clamp callback as the one source of each pane's limits. Both
 * operations pass a remaining amount from pane to pane: each is asked for all of it, takes what
 * its clamp allows and hands on the rest. FitRegionStack goes from the top down, MoveStackBoundary
 * outward from the boundary.
 */
#include "editor/view/region_stack_layout.h"

#include <algorithm>
#include <climits>

namespace {

// Gives (amount > 0) or takes room across the panes of one pass, top to
// bottom; returns what is left.
int SharePass(std::vector<StackPane>& panes, std::size_t count, const StackClamp& clamp, bool yieldsLast,
              int amount) {
  for (std::size_t i = 0; i < count && amount != 0; ++i) {
    StackPane& pane = panes[i];
    if (pane.yieldsLast != yieldsLast) continue;
    // With a height of 100, an amount of -30 and a minimum of 80 the pane goes to 80 and -10 is
    // left for the next.
    const int height = clamp(i, pane.height + amount);
    amount -= height - pane.height;
    pane.height = height;
  }
  return amount;
}

// Changes the heights of the panes from `first` on in the step's
// direction by `change` in total, nearest first; returns what is left.
int SpreadChange(std::vector<StackPane>& panes, const StackClamp& clamp, std::ptrdiff_t first, std::ptrdiff_t end,
                 std::ptrdiff_t step, int change) {
  for (std::ptrdiff_t i = first; i != end && change != 0; i += step) {
    StackPane& pane = panes[static_cast<std::size_t>(i)];
    const int height = clamp(static_cast<std::size_t>(i), pane.height + change);
    change -= height - pane.height;
    pane.height = height;
  }
  return change;
}

}  // namespace

std::size_t FitRegionStack(std::vector<StackPane>& panes, const StackClamp& clamp, int viewHeight) {
  long long sum = 0;
  for (std::size_t i = 0; i < panes.size(); ++i) {
    panes[i].height = clamp(i, panes[i].height);
    sum += panes[i].height;
  }
  // Held to half the int range to leave room for adding a pane's height.
  const int excess = static_cast<int>(std::clamp<long long>(sum - viewHeight, INT_MIN / 2, INT_MAX / 2));
  std::size_t shown = panes.size();
  if (excess > 0) {
    int left = -SharePass(panes, shown, clamp, false, -excess);
    left = -SharePass(panes, shown, clamp, true, -left);
    // With 50 left and bottom panes of 40 and 30, the 30 is dropped and 20 is left; the 40 stays,
    // so the stack remains 20 pixels too high.
    while (shown > 0 && left > 0 && left >= panes[shown - 1].height) {
      left -= panes[shown - 1].height;
      --shown;
    }
  } else if (excess < 0) {
    const int spare = SharePass(panes, shown, clamp, false, -excess);
    SharePass(panes, shown, clamp, true, spare);
  }
  return shown;
}

int MoveStackBoundary(std::vector<StackPane>& panes, std::size_t shownCount, const StackClamp& clamp,
                      std::size_t index, int y, int viewHeight) {
  shownCount = std::min(shownCount, panes.size());
  if (index >= shownCount) return y;
  long long minAbove = 0, maxAbove = 0, minBelow = 0, maxBelow = 0, top = 0;
  for (std::size_t i = 0; i < index; ++i) {
    // Probing the clamp with 0 and a huge height yields the pane's minimum and maximum.
    minAbove += clamp(i, 0);
    maxAbove += clamp(i, INT_MAX / 2);
    top += panes[i].height;
  }
  for (std::size_t i = index; i < shownCount; ++i) {
    minBelow += clamp(i, 0);
    maxBelow += clamp(i, INT_MAX / 2);
  }
  const long long cap = std::min<long long>(viewHeight, maxAbove);
  // In a view of 300, panes above limited to 50..200 and below to 80..150 let the boundary move
  // between 150 and 200.
  const long long lower = std::max(minAbove, std::min(cap, viewHeight - maxBelow));
  const long long upper = std::min(cap, std::max(lower, viewHeight - minBelow));
  const int boundary = static_cast<int>(std::clamp<long long>(y, lower, upper));
  const int change = static_cast<int>(boundary - top);
  // The two sides get opposite changes, so what the panes above gain the ones below lose.
  SpreadChange(panes, clamp, static_cast<std::ptrdiff_t>(index) - 1, -1, -1, change);
  SpreadChange(panes, clamp, static_cast<std::ptrdiff_t>(index), static_cast<std::ptrdiff_t>(shownCount), 1,
               -change);
  return boundary;
}
