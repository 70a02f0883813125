#pragma once
// The pixel columns of a time range shown in a timeline pane (segment, loop
// and punch), and the strips a change of them makes to repaint.

#include <array>
#include <cstdint>

struct RangeColumns {
  // Inclusive columns; -1 when the range is not visible.
  int first = -1;
  int last = -1;

  // Ranges from column 0 on are shown too.
  bool Shown() const { return first >= 0; }
  friend bool operator==(const RangeColumns&, const RangeColumns&) = default;
};

// Whether [start, end) meets the visible range [visibleStart, visibleEnd).
inline bool RangeMeetsVisible(std::int64_t start, std::int64_t end, std::int64_t visibleStart,
                              std::int64_t visibleEnd) {
  return start < visibleEnd && visibleStart < end;
}

// Half-open column strips [left, right) to repaint at full height.
struct ColumnStrip {
  int left = 0;
  int right = 0;
  friend bool operator==(const ColumnStrip&, const ColumnStrip&) = default;
};

struct ColumnStrips {
  std::array<ColumnStrip, 2> strips{};
  int count = 0;
};

// Only what changed between the old and the new columns: nothing when
// neither is shown, the one span when only one is, both spans when they are
// apart, else the strips between the two first and between the two last
// columns.
ColumnStrips PlanColumnChange(RangeColumns now, RangeColumns before);
