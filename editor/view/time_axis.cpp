/*
 * Maps between times and pixel columns and works out new visible ranges for wheel and drag input.
 * SetColumns and SetRange refill a table of column times, which spares lookups on shown columns
 * the exact division. Products are formed in 128 bits and clamped on the way out. The range
 * functions leave the axis unchanged and hand back a range for the caller to apply.
 */
#include "editor/view/time_axis.h"

#include <algorithm>
#include <cmath>

namespace {

using Wide = __int128;

// a / b rounded toward minus infinity (b > 0).
constexpr Wide FloorDiv(Wide a, Wide b) noexcept {
  Wide q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

constexpr int ClampColumn(Wide column) noexcept {
  return static_cast<int>(std::clamp<Wide>(column, -kColumnLimit, kColumnLimit));
}

constexpr std::int64_t ClampTime(Wide time) noexcept {
  return static_cast<std::int64_t>(std::clamp<Wide>(time, INT64_MIN, INT64_MAX));
}

}  // namespace

bool TimeAxis::SetColumns(int firstColumn, int width) {
  // The table counts from the first column, so moving that column alone needs no refill.
  firstColumn_ = firstColumn;
  if (width == width_) return false;
  width_ = width;
  FillTable();
  return true;
}

void TimeAxis::SetRange(std::int64_t start, std::int64_t end) {
  start_ = start;
  end_ = std::max(start, end);
  length_ = end_ - start_;
  FillTable();
}

void TimeAxis::FillTable() {
  if (width_ < 1) {
    table_.clear();
    table_.shrink_to_fit();
    return;
  }
  table_.resize(static_cast<std::size_t>(width_) + 1);
  if (length_ == 0) {
    std::fill(table_.begin(), table_.end(), start_);
    return;
  }
  for (int i = 0; i <= width_; ++i) table_[static_cast<std::size_t>(i)] = ColumnTimeExact(i);
}

std::int64_t TimeAxis::ColumnTimeExact(std::int64_t column) const noexcept {
  if (width_ < 1 || length_ == 0) return start_;
  const Wide length = length_, width = width_, i = column;
  const Wide d = FloorDiv(length * i, width);
  const Wide e = Wide(start_) + d;
  // Rounding up gives the first time that TimeToX puts in the column: length 100 and width 30 give
  // offset 4 for column 1, as 3 still falls in column 0.
  if (length >= width) return ClampTime(length * i == d * width ? e : e + 1);
  // Here one time unit spans several columns, and a column takes the latest time starting at or
  // before it: with length 3 and width 10, offset 1 starts at column 3, so column 2 still gives 0.
  return ClampTime(i >= FloorDiv(width * (d + 1), length) ? e + 1 : e);
}

int TimeAxis::TimeToX(std::int64_t time) const noexcept {
  if (length_ == 0) return firstColumn_;
  // Rounding down keeps times just before the start out of the first column.
  return ClampColumn(Wide(firstColumn_) + FloorDiv((Wide(time) - start_) * width_, length_));
}

int TimeAxis::TimeToXClamped(std::int64_t time) const noexcept {
  if (time <= start_) return firstColumn_;
  if (time >= end_) return firstColumn_ + width_ - 1;
  return ClampColumn(Wide(firstColumn_) + (Wide(time) - start_) * width_ / length_);
}

std::int64_t TimeAxis::ColumnTime(int x) const noexcept {
  const std::int64_t i = std::int64_t(x) - firstColumn_;
  // Unlike XToTime, this stays within the range: columns left of it give the start, those right of
  // it the end.
  if (i < 1) return start_;
  if (i < width_ && !table_.empty()) return table_[static_cast<std::size_t>(i)];
  return i < width_ ? ColumnTimeExact(i) : end_;
}

std::int64_t TimeAxis::XToTime(int x) const noexcept {
  if (length_ == 0) return start_;
  const std::int64_t i = std::int64_t(x) - firstColumn_;
  if (i >= 0 && i <= width_ && !table_.empty()) return table_[static_cast<std::size_t>(i)];
  return ColumnTimeExact(i);
}

TimeRange BoundTimeRange(std::int64_t start, std::int64_t end, const RangeBounds& bounds) noexcept {
  Wide a = start, b = end;
  if (bounds.nothingEdited) {
    a = b = 0;
  } else if (b < a) {
    std::swap(a, b);
  }
  const Wide lower = bounds.onlyNonNegative ? 0 : bounds.startLimit;
  // The range is moved here, not cut: -100..300 with a lower bound of 0 becomes 0..400. The upper
  // limit below cuts instead, leaving at least one unit.
  if (a < lower) {
    b += lower - a;
    a = lower;
  }
  const Wide limit = TimeLimit(bounds.tickBased);
  if (a >= limit) a = limit - 1;
  b = std::min(b, limit);
  if (b <= a) b = a + 1;
  return {static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)};
}

namespace {

std::int64_t WheelStep(const TimeAxis& axis) noexcept { return std::max<std::int64_t>(axis.Length(), 8) / 8; }

TimeRange ShiftedRange(const TimeAxis& axis, Wide start, std::int64_t timeLimit) noexcept {
  // Capping the start rather than the end keeps the length.
  start = std::min<Wide>(start, Wide(timeLimit) - axis.Length());
  const std::int64_t s = ClampTime(start);
  return {s, ClampTime(Wide(s) + axis.Length())};
}

}  // namespace

TimeRange WheelScrolledRange(const TimeAxis& axis, double notches, std::int64_t timeLimit) noexcept {
  // Positive notches go to earlier times here but to later ones in HWheelScrolledRange; at length
  // 1000 a notch is 125.
  const double moved = std::trunc(static_cast<double>(WheelStep(axis)) * notches);
  return ShiftedRange(axis, Wide(axis.Start()) - static_cast<std::int64_t>(moved), timeLimit);
}

TimeRange HWheelScrolledRange(const TimeAxis& axis, double notches, std::int64_t timeLimit) noexcept {
  const double moved = std::floor(static_cast<double>(WheelStep(axis)) * notches);
  return ShiftedRange(axis, Wide(axis.Start()) + static_cast<std::int64_t>(moved), timeLimit);
}

TimeRange WheelZoomedRange(const TimeAxis& axis, double notches, int pointerX) noexcept {
  if (axis.Width() < 1) return {axis.Start(), axis.End()};
  const auto c = static_cast<std::int64_t>(std::floor(static_cast<double>(WheelStep(axis)) * notches));
  const Wide p = std::clamp(pointerX - axis.FirstColumn(), 0, axis.Width());
  // Keeps the time under the pointer: 0..800 over 400 columns, pointer at column 100 and one notch
  // give 25..725, where column 100 still shows 200.
  const Wide start = Wide(axis.Start()) + p * c / axis.Width();
  return {ClampTime(start), ClampTime(start + axis.Length() - c)};
}

bool ZoomDragRange(ZoomDragState& drag, const TimeAxis& axis, int x, int y, std::int64_t timeLimit,
                   TimeRange& range) noexcept {
  const TimeRange shown{axis.Start(), axis.End()};
  // A shown range other than the last one set restarts the drag from here. The returned range is
  // not stored, so the caller must put what it applies into lastSet, or the next call starts over.
  if (shown != drag.lastSet) {
    drag.pressX = x;
    drag.pressY = y;
    drag.start0 = axis.Start();
    drag.length0 = axis.Length();
    drag.lastSet = shown;
    return false;
  }
  if (axis.Width() < 1) return false;
  const Wide width = axis.Width();
  // Tool 6 shifts the range against the pointer's movement, so the content follows the pointer at
  // an unchanged length.
  if (drag.tool == 6) {
    const Wide start = std::min<Wide>(Wide(timeLimit) - drag.length0,
                                      Wide(drag.start0) + Wide(drag.length0) * (drag.pressX - x) / width);
    range = {ClampTime(start), ClampTime(start + drag.length0)};
    return true;
  }
  if (drag.tool == 8) return false;
  if (x == drag.pressX) {
    range = {drag.start0, ClampTime(Wide(drag.start0) + drag.length0)};
    return true;
  }
  // 20 pixels to the right double the length, 20 to the left halve it.
  const double factor = std::exp2(static_cast<double>(x - drag.pressX) / 20.0);
  const double scaled = std::floor(factor * static_cast<double>(drag.length0));
  // Capped as a double first, since a long drag can reach infinity, which has no integer
  // conversion.
  const Wide length = std::min<Wide>(timeLimit, static_cast<Wide>(std::min(scaled, 9.0e18)));
  const int p = drag.pressX - axis.FirstColumn();
  // Keeps the time at the press column in place; a press at or left of the first column keeps the
  // start.
  const Wide anchor = p > 0 ? Wide(drag.start0) + (Wide(drag.length0) - length) * p / width : Wide(drag.start0);
  const Wide start = std::min<Wide>(Wide(timeLimit) - length, anchor);
  range = {ClampTime(start), ClampTime(start + length)};
  return true;
}
