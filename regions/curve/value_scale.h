#pragma once
// The rows of a pane's value scale, top to bottom in no particular order:
// each a pixel row with an optional label, one of them possibly the
// highlighted row (the default value's line, drawn stronger).

#include <string>
#include <vector>

struct ValueScale {
  std::vector<int> rows;
  std::vector<std::wstring> labels;  // one per row, empty: no label
  int highlighted = -1;

  void Clear();
  void Add(int row, std::wstring label = {});
  int Count() const noexcept { return static_cast<int>(rows.size()); }
  // The last steps of a stepped scale: a highlighted row between the ends
  // without a label takes `label`; in a tight scale a highlighted row next
  // to either end row loses its label, and one that still has a label
  // takes the labels of its neighbours away.
  void FinishHighlight(const std::wstring& label, bool tight);
};

// The number of intervals a scale of u pixels divides into: the smallest
// power of two from 2 up with u / e <= 20.
int ScaleIntervals(int u) noexcept;
