#pragma once
// The pieces of the least-squares fit of cubic Bezier curves to a run of
// points (Schneider's method): chord-length parameters, the best control
// points for fixed end tangents, the worst-fitting point, Newton-Raphson
// reparameterisation and the check that a curve never runs backwards in
// time (x is the position axis).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct Vec2 {
  double x = 0.0, y = 0.0;
  Vec2 operator+(Vec2 o) const noexcept { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const noexcept { return {x - o.x, y - o.y}; }
  Vec2 operator*(double s) const noexcept { return {x * s, y * s}; }
  Vec2 operator-() const noexcept { return {-x, -y}; }
  double Dot(Vec2 o) const noexcept { return x * o.x + y * o.y; }
  double Length() const noexcept;
};

using Bezier = std::array<Vec2, 4>;

// The vector scaled to the length; a vector of length 0 stays 0.
Vec2 ScaleVector(Vec2 v, double length) noexcept;
inline Vec2 Normalise(Vec2 v) noexcept { return ScaleVector(v, 1.0); }

// De Casteljau evaluation of a curve of the degree (at most 3).
Vec2 EvaluateBezier(int degree, const Vec2* control, double t) noexcept;

// An improved parameter for the point on the curve, by one Newton-Raphson
// step; t itself when the step's denominator is 0.
double NewtonRaphsonRootFind(const Bezier& curve, Vec2 point, double t) noexcept;

// Whether the curve never runs backwards in time: its x never decreases,
// neither anywhere on the curve nor in whole positions at ten samples from
// t = 0.1 on (the first compared with 0).
bool IsTimeMonotonic(const Bezier& curve) noexcept;

// The parameters of points[first..last] by their distances along the run,
// from 0 to 1; indexed like points.
void ChordLengthParameterize(std::span<const Vec2> points, std::size_t first, std::size_t last,
                             std::vector<double>& u);

// The curve from points[first] to points[last] whose inner control points
// lie along the tangents at the least-squares distances.
Bezier GenerateBezier(std::span<const Vec2> points, std::size_t first, std::size_t last,
                      const std::vector<double>& u, Vec2 t1, Vec2 t2);

struct FitError {
  double maxError = 0.0;  // squared distance
  std::size_t split = 0;  // the interior point with that error (the later of equals)
};
FitError ComputeMaxError(std::span<const Vec2> points, std::size_t first, std::size_t last, const Bezier& curve,
                         const std::vector<double>& u);
