#pragma once
// Draws an automation curve (the point events of one parameter) into a
// lane: a continuous one-pixel line, an optional fill between the curve and
// the parameter's origin value, optional marks or edit handles at the
// points, and finds the point under the mouse. Time maps to x, values
// (fractions of 2^31) to y, with 0 on the bottom row.
//
// A plain record the caller fills for its lane; GUI thread, with the
// project lock held shared while the event list is read.

#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "gui/controls/color_setup.h"
#include "gui/geometry/rect.h"
#include "model/events/event.h"

class Bitmap;
class CurveCanvas;
class DeviceMap;
class Parameter;
class Sequence;
struct CurveEntry;

// A spline point and the ends of its two tangent handles, in pixels.
struct CurveHandlePositions {
  Point point;
  Point first;
  Point second;
};

struct CurvePainter {
  // Curve shape bits of a point's flags.
  static constexpr std::uint8_t kStepShape = 0;
  static constexpr std::uint8_t kLinearShape = 1;
  static constexpr std::uint8_t kSplineShape = 2;
  static constexpr std::int32_t kHitDistance = 3;

  // x of a time; the left edge when the lane covers no time.
  std::int32_t XOf(std::int64_t time) const;
  // y of a value: 0 on the bottom row, 0x7FFFFFFF on the top row.
  std::int32_t YOf(std::int64_t value) const;
  // The first time that maps to pixel x, never below 0; timeOrigin when
  // the lane covers no time.
  std::int64_t TimeAtX(std::int32_t x) const;

  // The curve of the sequence's point events; parameter may be null (origin and
  // flat value 0), device is the mapping that plays it.
  void DrawCurve(CurveCanvas& canvas, LockToken& token, const Sequence& curve, const Parameter* parameter,
                 const DeviceMap* device, const Rect& clip);
  // The same for prepared, time-ordered curve entries; no marks or handles.
  void DrawPoints(CurveCanvas& canvas, const std::vector<CurveEntry>& entries, const Parameter* parameter,
                  const DeviceMap* device, const Rect& clip);

  // The last point whose mark lies within 3 pixels of the point both ways.
  const PointEvent* FindPointAt(const Sequence& curve, Point point) const;
  CurveHandlePositions GetHandlePositions(const PointEvent& point) const;

  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::uint32_t height = 0;
  std::int64_t timeOrigin = 0;
  std::int64_t timeSpan = 0;
  // The shortest step of a curved segment's evaluation, in time units; 0
  // for the time of one column.
  std::int64_t curveStep = 0;
  ColorValue lineColor = 0;
  ColorValue selectionColor = ThemeColorRef(4);
  ColorValue fillColor = kAutomaticColor;  // kAutomaticColor: from the gradient
  std::uint8_t lineAlpha = 255;
  std::uint8_t fillAlpha = 0;  // 0: no fill
  bool showPointMarks = false;
  bool showPointHandles = false;
  bool highlightSelection = false;
  // The fill colours' gradient (the colour setup's parameter gradient);
  // without one automatic fills use the line colour.
  const ColorSetup::Gradient* gradient = nullptr;
  // Pictures of spline points; without them they are drawn as frames.
  Bitmap* handleImage = nullptr;
  Bitmap* selectedHandleImage = nullptr;

  // Drawing state.
  std::uint32_t originValue = 0;
  std::int32_t originY = 0;
  std::int32_t lastY = 0;
};

// Divides the vector by its length when that is not 0; returns the length.
double NormalizeVector(double& x, double& y);
