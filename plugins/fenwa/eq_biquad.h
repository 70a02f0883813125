#pragma once

// One second-order section of one channel, transposed direct form II with
// double-precision state; coefficients are divided by a0.

#include <cfloat>
#include <cmath>

struct EqBiquad {
  double z1 = 0.0;
  double z2 = 0.0;
  double b1 = 0.0;
  double b2 = 0.0;
  double a1 = 0.0;
  double a2 = 0.0;
  double b0 = 1.0;

  bool Ringing() const { return z1 != 0.0 || z2 != 0.0; }
  void ClearState() { z1 = z2 = 0.0; }
  void CopyCoefficients(const EqBiquad& from) {
    b0 = from.b0;
    b1 = from.b1;
    b2 = from.b2;
    a1 = from.a1;
    a2 = from.a2;
  }

  // Runs the section from in to out (which may be the same buffer).
  template <class T>
  void Process(const T* in, T* out, int n);
  template <class T>
  void ProcessInPlace(T* buffer, int n) { Process(buffer, buffer, n); }
};

namespace eq_kernel {

// Outputs whose exponent bits are all zero (zero or denormal) become 0.
inline float Flush(double y) {
  const float f = static_cast<float>(y);
  return std::fabs(f) < FLT_MIN ? 0.0f : f;
}
inline double FlushDouble(double y) { return std::fabs(y) < DBL_MIN ? 0.0 : y; }

template <class T>
inline T Output(double y) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return Flush(y);
  } else {
    return FlushDouble(y);
  }
}

// The input terms of the next state with the output's folded in: z1 takes
// (b1 - a1 b0) x and z2 (b2 - a2 b0) x, so that the next state waits on the
// last one by a product and a difference only, not on the output.
inline double FoldedB1(double b0, double b1, double a1) { return b1 - a1 * b0; }
inline double FoldedB2(double b0, double b2, double a2) { return b2 - a2 * b0; }

// One sample of one section, with c1 and c2 the folded input terms. With
// zero input the state settles to exact zeros once it is below 1e-30.
inline double Step(double x, double& z1, double& z2, double b0, double c1, double c2, double a1, double a2) {
  const double y = b0 * x + z1;
  const double last = z1;
  z1 = (c1 * x + z2) - a1 * last;
  z2 = c2 * x - a2 * last;
  if (x == 0.0 && std::fabs(z1) < 1e-30 && std::fabs(z2) < 1e-30) z1 = z2 = 0.0;
  return y;
}

// A state that went non-finite (NaN or infinite input) would stay so for
// good; it restarts from silence instead.
inline void Guard(double& z1, double& z2) {
  if (!std::isfinite(z1) || !std::isfinite(z2)) z1 = z2 = 0.0;
}

}  // namespace eq_kernel

template <class T>
void EqBiquad::Process(const T* in, T* out, int n) {
  double s1 = z1, s2 = z2;
  const double c0 = b0, c1 = eq_kernel::FoldedB1(b0, b1, a1), c2 = eq_kernel::FoldedB2(b0, b2, a2), d1 = a1, d2 = a2;
  for (int i = 0; i < n; ++i) out[i] = eq_kernel::Output<T>(eq_kernel::Step(in[i], s1, s2, c0, c1, c2, d1, d2));
  eq_kernel::Guard(s1, s2);
  z1 = s1;
  z2 = s2;
}

// Two channels of the same band in one pass: the two recursions are
// independent, so they run side by side.
template <class T>
void EqProcessPair(EqBiquad& left, EqBiquad& right, const T* inLeft, const T* inRight, T* outLeft, T* outRight,
                   int n) {
  double l1 = left.z1, l2 = left.z2, r1 = right.z1, r2 = right.z2;
  const double c0 = left.b0, c1 = eq_kernel::FoldedB1(left.b0, left.b1, left.a1),
               c2 = eq_kernel::FoldedB2(left.b0, left.b2, left.a2), d1 = left.a1, d2 = left.a2;
  const double e0 = right.b0, e1 = eq_kernel::FoldedB1(right.b0, right.b1, right.a1),
               e2 = eq_kernel::FoldedB2(right.b0, right.b2, right.a2), f1 = right.a1, f2 = right.a2;
  for (int i = 0; i < n; ++i) {
    const double yl = eq_kernel::Step(inLeft[i], l1, l2, c0, c1, c2, d1, d2);
    const double yr = eq_kernel::Step(inRight[i], r1, r2, e0, e1, e2, f1, f2);
    outLeft[i] = eq_kernel::Output<T>(yl);
    outRight[i] = eq_kernel::Output<T>(yr);
  }
  eq_kernel::Guard(l1, l2);
  eq_kernel::Guard(r1, r2);
  left.z1 = l1;
  left.z2 = l2;
  right.z1 = r1;
  right.z2 = r2;
}
