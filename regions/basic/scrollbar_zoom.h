#pragma once
// The arithmetic of the Scrollbar region: the spring-loaded zoom slider
// (-16 .. 16, four steps to each doubling) around an anchor it keeps in
// place on screen, and the time scroll bar's line and wheel steps.

#include <cstdint>

inline constexpr int kZoomSliderLimit = 16;

// The visible length at slider value v: length x 2^(v/4) x (1 + (v mod 4)/4)
// zooming out, (length >> (u/4)) less that x (u mod 4)/8 for u = -v zooming
// in (integer steps).
std::int64_t ZoomSliderLength(std::int64_t length, int value);

// The offset of the anchor (the play position) in the visible range,
// clamped to [0, length].
std::int64_t ZoomSliderAnchor(std::int64_t anchorTime, std::int64_t start, std::int64_t length);

struct TimeSpan {
  std::int64_t start = 0;
  std::int64_t end = 0;
  friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

// The range at slider value v from the range captured when the change
// began: the anchor keeps its place, the length stays within the end limit
// and so does the end.
TimeSpan ZoomSliderRange(std::int64_t start, std::int64_t length, std::int64_t anchorOffset, int value,
                         std::int64_t endLimit);

// The range after moving the visible start by delta: [0, length) when it
// would start before 0, else a start of at most endLimit - length.
TimeSpan ScrolledRange(std::int64_t start, std::int64_t length, std::int64_t delta, std::int64_t endLimit);

// A line step of the time scroll bar, and the move of n wheel notches (to
// earlier times for positive n).
inline std::int64_t TimeLineStep(std::int64_t length) { return length / 16; }
std::int64_t TimeWheelMove(std::int64_t length, float notches);
