/*
 * Keeps rows and labels as parallel vectors that grow and empty together, and thins the labels
 * around the highlighted row.
 */
#include "regions/curve/value_scale.h"

#include <utility>

void ValueScale::Clear() {
  rows.clear();
  labels.clear();
  highlighted = -1;
}

void ValueScale::Add(int row, std::wstring label) {
  rows.push_back(row);
  labels.push_back(std::move(label));
}

void ValueScale::FinishHighlight(const std::wstring& label, bool tight) {
  const int count = Count();
  // With no highlight (-1) or an index past the rows, the labels stay as they are.
  if (highlighted < 0 || highlighted >= count) return;
  auto& own = labels[static_cast<std::size_t>(highlighted)];
  if (highlighted > 0 && highlighted < count - 1 && own.empty()) own = label;
  if (!tight) return;
  // A highlighted end row keeps its label: nothing lies beyond it.
  if (highlighted == 1 || highlighted == count - 2) own.clear();
  if (own.empty()) return;
  if (highlighted > 0) labels[static_cast<std::size_t>(highlighted - 1)].clear();
  if (highlighted + 1 < count) labels[static_cast<std::size_t>(highlighted + 1)].clear();
}

int ScaleIntervals(int u) noexcept {
  // For u = 100 the quotients are 50, 25 and 12, so e ends at 8.
  int e = 2;
  while (u / e > 20) e *= 2;
  return e;
}
