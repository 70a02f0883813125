// Which point lies under the mouse, where a spline point's handles end, and
// vector normalising for the spline point edits.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "gui/knobs/curve_painter.h"
#include "model/sequences/sequence.h"

const PointEvent* CurvePainter::FindPointAt(const Sequence& curve, Point point) const {
  const std::int32_t xFrom = left - 4;
  const std::int32_t xTo = left + width + 4;
  for (const Event* e = curve.LastEvent(); e != nullptr; e = curve.PreviousEvent(e)) {
    if (e->Kind() != EventKind::Point) continue;
    const auto* p = static_cast<const PointEvent*>(e);
    const std::int32_t x = XOf(p->position);
    if (x < xFrom) break;
    if (x > xTo) continue;
    if (std::abs(x - point.x) <= kHitDistance && std::abs(YOf(p->value) - point.y) <= kHitDistance) return p;
  }
  return nullptr;
}

CurveHandlePositions CurvePainter::GetHandlePositions(const PointEvent& point) const {
  const float angle = point.handleAngle;
  const double forward = std::max(std::cos(angle), 0.0f);
  const double rise = std::sin(angle);
  const auto valueY = [this](double value) {
    return YOf(static_cast<std::int64_t>(std::clamp(value, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()))));
  };
  const double l1 = point.outHandle;
  const double l2 = point.inHandle;
  CurveHandlePositions positions;
  positions.point = {XOf(point.position), YOf(point.value)};
  positions.first = {XOf(point.position + static_cast<std::int64_t>(l1 * forward)), valueY(point.value + l1 * 32768.0 * rise)};
  positions.second = {XOf(point.position - static_cast<std::int64_t>(l2 * forward)), valueY(point.value - l2 * 32768.0 * rise)};
  return positions;
}

double NormalizeVector(double& x, double& y) {
  const double length = std::sqrt(x * x + y * y);
  if (length != 0.0) {
    x /= length;
    y /= length;
  }
  return length;
}
