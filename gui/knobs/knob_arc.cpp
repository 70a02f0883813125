#include "gui/knobs/knob_arc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kScaleSweep = 5.3092915845667505;
constexpr double kScaleStart = 2.0577431881013144;

Point ScalePoint(std::int32_t r, std::int32_t steps, std::int32_t k) {
  const double angle = k * kScaleSweep / (steps - 1) + kScaleStart;
  const double reach = 0.999 * (r + 1);
  return {r + static_cast<std::int32_t>(reach * std::cos(angle)), r + static_cast<std::int32_t>(reach * std::sin(angle))};
}

int GradientIndexOf(std::int32_t steps, std::int32_t origin, std::int32_t value) {
  if (value == origin) return 0;
  const std::int64_t d = std::max<std::int64_t>(origin, static_cast<std::int64_t>(steps) - origin - 1);
  const std::int64_t j = std::llabs(static_cast<std::int64_t>(value) - origin);
  if (d <= 0) return 255;
  const std::int64_t index = d > 255 ? j * 256 / (d + 1) : j * 255 / d;
  return static_cast<int>(std::min<std::int64_t>(index, 255));
}

}  // namespace

KnobArc ComputeKnobArc(std::int32_t r, std::int32_t steps, std::int32_t origin, std::int32_t value) {
  KnobArc arc;
  if (steps <= 1) return arc;
  arc.hasScale = true;
  const Point o = ScalePoint(r, steps, origin);
  const Point v = ScalePoint(r, steps, value);
  arc.pointer = v;
  arc.gradientIndex = GradientIndexOf(steps, origin, value);
  const std::int32_t ox = o.x - r, oy = o.y - r, vx = v.x - r, vy = v.y - r;
  const bool same = ox == vx && oy == vy;
  const bool bothVertical = ox == 0 && vx == 0;
  const bool bothHorizontalSameSide = oy == 0 && vy == 0 && ((ox > 0) == (vx > 0));
  arc.drawPie = !same && !bothVertical && !bothHorizontalSameSide;
  arc.first = value > origin ? v : o;
  arc.second = value > origin ? o : v;
  return arc;
}
