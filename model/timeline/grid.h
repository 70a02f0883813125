#pragma once
// Grid codes and snapping. A grid code of 0 is one bar of the time
// signature in force; otherwise the low four bits n give a whole note
// divided by 2^n (n 0..7) and the high four bits the variant: 0x10
// straight, 0x20 triplet (two thirds), 0x30 dotted (three halves; every
// other high part above 0x10 counts as dotted).

#include <cstdint>

class Sequence;

namespace grid_code {
constexpr int kBar = 0;
constexpr int kStraight = 0x10;
constexpr int kTriplet = 0x20;
constexpr int kDotted = 0x30;
constexpr int kMaxNoteShift = 7;
}  // namespace grid_code

// The grid step of a code in ticks: a whole note divided by 2^n, two thirds
// of that for triplet codes and three halves for dotted ones; code 0 gives
// a whole note (callers that know the time signature use its bar).
std::int64_t GridCodeToLength(int code);

// Nearest grid line (a tie rounds down), the line at or after, and the
// line at or before the position. Without an arrangement, bars are whole
// notes from position 0.
std::int64_t SnapToGrid(const Sequence* object, std::int64_t position, int code);
std::int64_t SnapToGridCeil(const Sequence* object, std::int64_t position, int code);
std::int64_t SnapToGridFloor(const Sequence* object, std::int64_t position, int code);
