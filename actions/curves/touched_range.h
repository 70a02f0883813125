#pragma once
// The range of positions a pen or eraser stroke has touched, [start, end):
// it only grows. A step at x adds the stretch between the range and x.

#include <algorithm>
#include <cstdint>

struct TouchedRange {
  std::int64_t start = 0;
  std::int64_t end = 0;  // 0 = nothing touched yet

  bool Empty() const noexcept { return end == 0; }
  // The stretch a step at x adds, [lo, hi); false when x lies inside.
  bool NewStretch(std::int64_t x, std::int64_t& lo, std::int64_t& hi) const noexcept {
    if (Empty()) {
      lo = x;
      hi = x + 1;
    } else if (x < start) {
      lo = x;
      hi = start;
    } else if (x >= end) {
      lo = end;
      hi = x + 1;
    } else {
      return false;
    }
    return true;
  }
  void Grow(std::int64_t x) noexcept {
    if (Empty()) {
      start = x;
      end = x + 1;
      return;
    }
    start = std::min(start, x);
    if (x >= end) end = x + 1;
  }
};
