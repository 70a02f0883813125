#pragma once
// The editor's time axis: the visible range of view times laid over the
// pixel columns of the time area, with a table of the first time of every
// column (so that painting and hit tests map a column with one read), and
// the rules that keep a requested range inside the axis.

#include <cstdint>
#include <vector>

// The largest view time of a tick-based axis (99,998 whole notes) and of a
// sample-based one (24 hours at 48,000 Hz).
inline constexpr std::int64_t kTickTimeLimit = 0x1869e0000;
inline constexpr std::int64_t kSampleTimeLimit = 0xf7314000;
inline constexpr std::int64_t TimeLimit(bool tickBased) { return tickBased ? kTickTimeLimit : kSampleTimeLimit; }

// Columns are kept within this many pixels either side.
inline constexpr std::int64_t kColumnLimit = 0x3fffffff;

class TimeAxis {
 public:
  std::int64_t Start() const noexcept { return start_; }
  std::int64_t End() const noexcept { return end_; }
  std::int64_t Length() const noexcept { return length_; }
  int FirstColumn() const noexcept { return firstColumn_; }
  int Width() const noexcept { return width_; }

  // A new time area; the table follows when the width changed (none below
  // one column). Returns whether the width changed.
  bool SetColumns(int firstColumn, int width);
  // Stores the range (end not before start) and refills the table.
  void SetRange(std::int64_t start, std::int64_t end);

  // The column of a time, rounded down also before the start.
  int TimeToX(std::int64_t time) const noexcept;
  // The same with times outside the range on the first or last column.
  int TimeToXClamped(std::int64_t time) const noexcept;
  // The start left of the area, the end right of it, the table inside.
  std::int64_t ColumnTime(int x) const noexcept;
  // The time of column x anywhere, inside from the table.
  std::int64_t XToTime(int x) const noexcept;
  // Column i's time: zoomed out (a column spans times) its first time;
  // zoomed in (a time spans columns) the time whose span covers it.
  std::int64_t ColumnTimeExact(std::int64_t column) const noexcept;

  const std::vector<std::int64_t>& Table() const noexcept { return table_; }

 private:
  void FillTable();

  std::int64_t start_ = 0;
  std::int64_t end_ = 0;
  std::int64_t length_ = 0;
  int firstColumn_ = 0;
  int width_ = 0;
  std::vector<std::int64_t> table_;
};

// How a requested range is held inside the axis.
struct RangeBounds {
  bool nothingEdited = false;
  // Only a negative start is moved (an embedded editor without a ruler);
  // otherwise the range moves right until it starts at the start limit.
  bool onlyNonNegative = false;
  std::int64_t startLimit = 0;
  bool tickBased = true;
};

struct TimeRange {
  std::int64_t start = 0;
  std::int64_t end = 0;
  friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

// Orders the ends, moves the range right of the lower bound with its
// length kept, keeps the start below the time limit and the end at most
// the limit, and gives the range at least one unit.
TimeRange BoundTimeRange(std::int64_t start, std::int64_t end, const RangeBounds& bounds) noexcept;

// The ranges of the wheel and of a zoom drag over an axis.
// Alt+wheel: an eighth of the length per notch (positive toward earlier).
TimeRange WheelScrolledRange(const TimeAxis& axis, double notches, std::int64_t timeLimit) noexcept;
// A horizontal wheel: an eighth of the length per notch toward later times.
TimeRange HWheelScrolledRange(const TimeAxis& axis, double notches, std::int64_t timeLimit) noexcept;
// Zoom about the time under the pointer (positive notches zoom in).
TimeRange WheelZoomedRange(const TimeAxis& axis, double notches, int pointerX) noexcept;

// A zoom or slide drag: every 20 pixels right double the length (left
// halve it) about the press point; the slide tool (6) moves the range with
// the pointer instead; zoom Y (8) leaves it.
struct ZoomDragState {
  int tool = 0;
  int pressX = 0;
  int pressY = 0;
  std::int64_t start0 = 0;
  std::int64_t length0 = 0;
  TimeRange lastSet{-1, -1};
};

// The range for the pointer at x, or none when the axis shows a range that
// the drag did not set (then the press is taken from the pointer and the
// axis as they are). The caller records the range it then shows in
// lastSet.
bool ZoomDragRange(ZoomDragState& drag, const TimeAxis& axis, int x, int y, std::int64_t timeLimit,
                   TimeRange& range) noexcept;
