#include "actions/curves/bezier_fit.h"

#include <cmath>

double Vec2::Length() const noexcept { return std::sqrt(x * x + y * y); }

Vec2 ScaleVector(Vec2 v, double length) noexcept {
  const double l = v.Length();
  if (l == 0.0) return {};
  return v * (length / l);
}

Vec2 EvaluateBezier(int degree, const Vec2* control, double t) noexcept {
  Vec2 v[4];
  for (int i = 0; i <= degree; ++i) v[i] = control[i];
  for (int level = degree; level > 0; --level)
    for (int k = 0; k < level; ++k) v[k] = v[k] * (1.0 - t) + v[k + 1] * t;
  return v[0];
}

double NewtonRaphsonRootFind(const Bezier& curve, Vec2 point, double t) noexcept {
  Vec2 d1[3], d2[2];
  for (int k = 0; k < 3; ++k) d1[k] = (curve[k + 1] - curve[k]) * 3.0;
  for (int k = 0; k < 2; ++k) d2[k] = (d1[k + 1] - d1[k]) * 2.0;
  const Vec2 q = EvaluateBezier(3, curve.data(), t);
  const Vec2 q1 = EvaluateBezier(2, d1, t);
  const Vec2 q2 = EvaluateBezier(1, d2, t);
  const Vec2 diff = q - point;
  const double denominator = q1.Dot(q1) + diff.Dot(q2);
  if (denominator == 0.0) return t;
  return t - diff.Dot(q1) / denominator;
}

namespace {
// Whether x never decreases anywhere on the curve: its derivative, a
// quadratic with the Bernstein coefficients a, b and c, stays at or above 0
// on [0, 1] exactly when a and c do and, with b below 0, its minimum
// (ac - b^2) / (a - 2b + c) does too.
bool XNeverDecreases(const Bezier& curve) noexcept {
  const double a = curve[1].x - curve[0].x;
  const double b = curve[2].x - curve[1].x;
  const double c = curve[3].x - curve[2].x;
  return a >= 0.0 && c >= 0.0 && (b >= 0.0 || a * c >= b * b);
}
}  // namespace

bool IsTimeMonotonic(const Bezier& curve) noexcept {
  // Ten samples can miss a loop back between them (near either end most
  // of all), so the whole curve is checked as well.
  if (!XNeverDecreases(curve)) return false;
  std::int64_t previous = 0;
  for (double t = 0.1; t < 1.0; t += 0.1) {
    const double x = EvaluateBezier(3, curve.data(), t).x;
    if (!std::isfinite(x) || x >= 9.2e18 || x <= -9.2e18) return false;
    // Whole positions, compared over their full width.
    const auto position = static_cast<std::int64_t>(x);
    if (position < previous) return false;
    previous = position;
  }
  return true;
}

void ChordLengthParameterize(std::span<const Vec2> points, std::size_t first, std::size_t last,
                             std::vector<double>& u) {
  u.assign(points.size(), 0.0);
  for (std::size_t i = first + 1; i <= last; ++i) u[i] = u[i - 1] + (points[i] - points[i - 1]).Length();
  const double total = u[last];
  if (total > 0.0)
    for (std::size_t i = first + 1; i <= last; ++i) u[i] /= total;
}

namespace {
double B0(double t) { return (1 - t) * (1 - t) * (1 - t); }
double B1(double t) { return 3 * t * (1 - t) * (1 - t); }
double B2(double t) { return 3 * t * t * (1 - t); }
double B3(double t) { return t * t * t; }
}  // namespace

Bezier GenerateBezier(std::span<const Vec2> points, std::size_t first, std::size_t last,
                      const std::vector<double>& u, Vec2 t1, Vec2 t2) {
  const Vec2 p0 = points[first], p3 = points[last];
  double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
  for (std::size_t i = first; i <= last; ++i) {
    const Vec2 a0 = ScaleVector(t1, B1(u[i]));
    const Vec2 a1 = ScaleVector(t2, B2(u[i]));
    c00 += a0.Dot(a0);
    c01 += a0.Dot(a1);
    c11 += a1.Dot(a1);
    const Vec2 d = points[i] - (p0 * (B0(u[i]) + B1(u[i])) + p3 * (B2(u[i]) + B3(u[i])));
    x0 += d.Dot(a0);
    x1 += d.Dot(a1);
  }
  double det = c00 * c11 - c01 * c01;
  if (det == 0.0) det = c00 * c11 * 1e-11;
  const double alphaL = (x0 * c11 - x1 * c01) / det;
  const double alphaR = (c00 * x1 - c01 * x0) / det;
  // Also when the system has no solution (a zero determinant left nothing
  // to divide by): the handles fall back to a third of the chord.
  if (!(alphaL >= 0.0) || !(alphaR >= 0.0) || !std::isfinite(alphaL) || !std::isfinite(alphaR)) {
    const double d = (p3 - p0).Length() / 3.0;
    return {p0, p0 + ScaleVector(t1, d), p3 + ScaleVector(t2, d), p3};
  }
  return {p0, p0 + ScaleVector(t1, alphaL), p3 + ScaleVector(t2, alphaR), p3};
}

FitError ComputeMaxError(std::span<const Vec2> points, std::size_t first, std::size_t last, const Bezier& curve,
                         const std::vector<double>& u) {
  FitError result{0.0, first + 1};
  for (std::size_t i = first + 1; i < last; ++i) {
    const Vec2 d = EvaluateBezier(3, curve.data(), u[i]) - points[i];
    const double error = d.Dot(d);
    if (error >= result.maxError) result = {error, i};
  }
  return result;
}
