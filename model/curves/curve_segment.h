#pragma once
// Evaluates the stretch of curve between two points in a bounded number of
// steps: a staircase of whole values for parameters with a value count,
// ramps inside each step for continuous ones. Steps are at least minStep
// long and change the value by at least valueStep (except to reach the
// extremes), so playback costs a bounded amount of work per segment.
//
// Values are fractions in units of 2^31. Curve-shape segments are cubic
// Bezier curves in the space (position, value >> 15), with the handles of
// the two points placed along their tangent angles.

#include <cstdint>

struct CurveEntry;
struct PointEvent;

class CurveSegment {
 public:
  // Set by the caller before SetFromPoints or SetFromFlattened.
  std::int64_t minStep = 256;      // shortest step in position units
  std::int64_t valueStep = 0;      // smallest value change worth a step
  std::uint32_t fromValue = 0, toValue = 0;
  std::int64_t x0 = 0, x1 = 0, x2 = 0, x3 = 0;
  std::int64_t y0 = 0, y1 = 0, y2 = 0, y3 = 0;  // value >> 15
  std::uint8_t interpolate = 0;  // values ramp inside a step
  std::uint8_t straight = 0;     // a line or a hold: no curve stepping
  double t = 0.0, dt = 0.0;
  std::int64_t stepStart = 0, stepEnd = 0;
  std::uint32_t stepStartValue = 0, stepEndValue = 0;

  // Between two Point events (their own positions and handles) or two
  // flattened entries (the entries' positions and handles); nothing when
  // either is none.
  void SetFromPoints(const PointEvent* from, const PointEvent* to);
  void SetFromFlattened(const CurveEntry* from, const CurveEntry* to);

  // Whether position lies on the segment ([x0, x3)); moves the current step
  // so that it contains position.
  bool Advance(std::int64_t position);
  // The value at position; 0 when position is not on the segment.
  std::uint32_t ValueAt(std::int64_t position);

 private:
  struct End;
  void Set(const End& from, const End& to);
  void SetOneStep(std::uint32_t endValue);
  void RestartStepping();
  bool AdvanceStraight(std::int64_t x);
  bool AdvanceCurved(std::int64_t x);
  void CutAtEnd();
  std::int64_t MinStep() const noexcept { return minStep > 0 ? minStep : 1; }
};
