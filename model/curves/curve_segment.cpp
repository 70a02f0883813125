#include "model/curves/curve_segment.h"

#include <algorithm>
#include <cmath>

#include "model/curves/curve_cache.h"
#include "model/events/event.h"

namespace {

constexpr std::uint8_t kStepShape = 0;
constexpr std::uint8_t kLinearShape = 1;
constexpr std::uint8_t kCurveShape = 2;
constexpr std::int64_t kTop = 0x80000000LL;

// a * b / c without overflow, truncated toward zero.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  return static_cast<std::int64_t>(static_cast<__int128>(a) * b / c);
}

// The value of the line through (xa, va) and (xb, vb) at x.
std::uint32_t Interpolate(std::int64_t xa, std::uint32_t va, std::int64_t xb, std::uint32_t vb, std::int64_t x) {
  if (xb == xa) return va;
  return static_cast<std::uint32_t>(va + MulDiv(static_cast<std::int64_t>(vb) - va, x - xa, xb - xa));
}

}  // namespace

struct CurveSegment::End {
  std::int64_t position;
  std::uint32_t value;
  std::uint8_t shape;
  float angle;
  std::uint32_t outHandle;
  std::uint32_t inHandle;
};

void CurveSegment::SetFromPoints(const PointEvent* from, const PointEvent* to) {
  if (from == nullptr || to == nullptr) return;
  auto end = [](const PointEvent& p) {
    return End{p.position, p.value, static_cast<std::uint8_t>(p.flags & event_flags::kPointShapeMask),
               p.handleAngle, p.outHandle, p.inHandle};
  };
  Set(end(*from), end(*to));
}

void CurveSegment::SetFromFlattened(const CurveEntry* from, const CurveEntry* to) {
  if (from == nullptr || to == nullptr || from->point == nullptr || to->point == nullptr) return;
  auto end = [](const CurveEntry& e) {
    return End{e.position, e.point->value, static_cast<std::uint8_t>(e.point->flags & event_flags::kPointShapeMask),
               e.handleAngle, e.outHandle, e.inHandle};
  };
  Set(end(*from), end(*to));
}

void CurveSegment::Set(const End& from, const End& to) {
  fromValue = from.value;
  toValue = to.value;
  x0 = x1 = from.position;
  x3 = x2 = to.position;
  y0 = y1 = fromValue >> 15;
  y3 = y2 = toValue >> 15;
  if (from.shape == kStepShape) {
    straight = 1;
    SetOneStep(fromValue);
    return;
  }
  if (from.shape == kLinearShape && interpolate) {
    straight = 1;
    SetOneStep(toValue);
    return;
  }
  if (from.shape == kCurveShape && from.outHandle != 0) {
    x1 += static_cast<std::int64_t>(std::cos(from.angle) * from.outHandle);
    y1 += static_cast<std::int64_t>(std::sin(from.angle) * from.outHandle);
  }
  if (to.shape == kCurveShape && to.inHandle != 0) {
    x2 -= static_cast<std::int64_t>(std::cos(to.angle) * to.inHandle);
    y2 -= static_cast<std::int64_t>(std::sin(to.angle) * to.inHandle);
  }
  straight = (x1 == x0 && x2 == x3) ? 1 : 0;
  if (straight && (interpolate || fromValue == toValue))
    SetOneStep(toValue);
  else
    RestartStepping();
}

void CurveSegment::SetOneStep(std::uint32_t endValue) {
  stepStart = x0;
  stepEnd = x3;
  stepStartValue = fromValue;
  stepEndValue = endValue;
}

void CurveSegment::RestartStepping() {
  t = 0.0;
  const std::int64_t steps = (x3 - x0) / MinStep();
  dt = std::clamp(1.0 / static_cast<double>(steps), 0.01, 0.1);
  stepStart = stepEnd = x0;
  stepStartValue = stepEndValue = fromValue;
}

bool CurveSegment::Advance(std::int64_t x) {
  if (x >= stepStart && x < stepEnd) return true;
  if (x < x0 || x >= x3) return false;
  return straight ? AdvanceStraight(x) : AdvanceCurved(x);
}

bool CurveSegment::AdvanceStraight(std::int64_t x) {
  // Only ramps between different values stepped in whole values get here.
  const std::int64_t rise = std::abs(static_cast<std::int64_t>(toValue) - fromValue);
  const std::int64_t length = std::max(MinStep(), MulDiv(valueStep, x3 - x0, rise));
  stepStart = x0 + (x - x0) / length * length;
  stepEnd = stepStart + length;
  stepStartValue = Interpolate(x0, fromValue, x3, toValue, stepStart);
  stepEndValue = Interpolate(x0, fromValue, x3, toValue, stepEnd);
  CutAtEnd();
  return true;
}

bool CurveSegment::AdvanceCurved(std::int64_t x) {
  if (x < stepStart) RestartStepping();
  const std::int64_t ms = MinStep();
  double gathered = 0.0;
  bool backingOff = false;
  while (t + dt < 1.0) {
    const double u = t + dt, v = 1.0 - u;
    const double b0 = v * v * v, b1 = 3.0 * v * v * u, b2 = 3.0 * v * u * u, b3 = u * u * u;
    const auto X = static_cast<std::int64_t>(b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3);
    const auto Y = static_cast<std::int64_t>(b0 * y0 + b1 * y1 + b2 * y2 + b3 * y3);
    const auto V = static_cast<std::uint32_t>(std::clamp<std::int64_t>(Y * 0x8000, 0, kTop));
    const std::int64_t dV = std::abs(static_cast<std::int64_t>(V) - stepEndValue);
    const std::int64_t dX = X - stepEnd;
    if (backingOff) {
      if (X <= stepEnd) {
        t = u;
        stepEndValue = V;
        continue;
      }
    } else if (dX < ms) {
      if (X > stepEnd) {
        t = u;
        gathered += dt;
      } else {
        stepEndValue = V;
        backingOff = true;
        gathered = 0.0;
        dt = std::min(dt, 0.01);
      }
      continue;
    } else if (dV < valueStep) {
      const bool reachesExtreme = dV != 0 && (V == 0 || V == kTop);
      if (!reachesExtreme) {
        t = u;
        gathered += dt;
        continue;
      }
    } else if (dX >= 2 * ms && dV >= 2 * valueStep) {
      dt /= 2.0;
      continue;
    }
    stepStart = stepEnd;
    stepStartValue = stepEndValue;
    stepEnd = X;
    stepEndValue = V;
    t = u;
    if (gathered != 0.0) dt = std::min(dt + gathered, 0.1);
    if (x < X) {
      CutAtEnd();
      return true;
    }
    backingOff = false;
    gathered = 0.0;
  }
  if (stepEnd == x0) {
    SetOneStep(toValue);
  } else if (stepEnd >= x3) {
    return false;
  } else {
    stepStart = stepEnd;
    stepStartValue = stepEndValue;
    stepEnd = x3;
    stepEndValue = toValue;
  }
  CutAtEnd();
  return true;
}

void CurveSegment::CutAtEnd() {
  if (stepEnd <= x3) return;
  stepEndValue = Interpolate(stepStart, stepStartValue, stepEnd, stepEndValue, x3);
  stepEnd = x3;
}

std::uint32_t CurveSegment::ValueAt(std::int64_t x) {
  if (!Advance(x)) return 0;
  if (!interpolate) return stepStartValue;
  const std::int64_t span = stepEnd - stepStart, offset = x - stepStart;
  if (stepEndValue >= stepStartValue)
    return stepStartValue + static_cast<std::uint32_t>(MulDiv(stepEndValue - stepStartValue, offset, span));
  return stepStartValue - static_cast<std::uint32_t>(MulDiv(stepStartValue - stepEndValue, offset, span));
}
