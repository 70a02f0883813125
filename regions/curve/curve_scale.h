#pragma once
// The Curve pane's value scale and its rows: a curve value (0 .. 2^31) and
// the pixel rows of a pane h rows high, full scale on the top row; the
// scale's rows and labels by the parameter's kind: decibels for level and
// send curves, L-C-R for pan, fractions for continuous plug-in values and
// the integer steps of every other range.

#include <cstdint>

#include "regions/curve/value_scale.h"

class Parameter;

inline constexpr std::uint32_t kFullCurveValue = 0x80000000u;

// The row of a value, and the value of a row (clamped into the pane). A
// pane of one row or none divides by one.
int CurveRowOfValue(std::uint32_t value, int h) noexcept;
std::uint32_t CurveValueAtRow(int y, int h) noexcept;

// What the scale needs of a parameter.
struct CurveScaleSource {
  std::uint8_t kind = 0;
  std::int32_t from = 0;
  std::int32_t to = 127;
  std::int32_t defaultValue = 0;
  std::int32_t zeroOffset = 0;
  std::int32_t steps = 128;
};
CurveScaleSource CurveScaleSourceOf(const Parameter& parameter);

// The scale of a pane h rows high, u of them at the interface scale.
ValueScale BuildCurveScale(const CurveScaleSource& source, int h, int u);
