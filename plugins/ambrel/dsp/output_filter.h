#pragma once

#include <cmath>
#include <limits>

// One second-order section in transposed direct form II, all in double.
// With exactly zero input it runs a cheaper recursion and settles to an exact
// zero state, so that silence costs nothing once it has died away.
struct OutputFilter {
  double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  double s1 = 0.0, s2 = 0.0;

  // Q = 1/sqrt(2) high pass (low cut) and low pass (high cut). The corner is
  // kept below the Nyquist frequency, above which the design is unstable.
  void DesignHighPass(double hz, double sampleRate) { Design(hz, sampleRate, true); }
  void DesignLowPass(double hz, double sampleRate) { Design(hz, sampleRate, false); }

  void ClearState() { s1 = s2 = 0.0; }
  bool Active() const { return s1 != 0.0 || s2 != 0.0; }

  double Process(double x) {
    const double y = b0 * x + s1;
    if (x != 0.0) {
      s1 = b1 * x - a1 * y + s2;
      s2 = b2 * x - a2 * y;
    } else {
      s1 = s2 - a1 * y;
      s2 = -a2 * y;
      if (std::abs(s1) < 1e-30 && std::abs(s2) < 1e-30) s1 = s2 = 0.0;
    }
    return y;
  }

 private:
  void Design(double hz, double sampleRate, bool highPass) {
    const double corner = std::fmin(std::fmax(hz, 1.0), 0.49 * sampleRate);
    const double w = 2.0 * 3.14159265358979323846 * corner / sampleRate;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double norm = 1.0 + alpha;
    if (highPass) {
      b0 = b2 = (1.0 + cosw) / 2.0 / norm;
      b1 = -(1.0 + cosw) / norm;
    } else {
      b0 = b2 = (1.0 - cosw) / 2.0 / norm;
      b1 = (1.0 - cosw) / norm;
    }
    a1 = -2.0 * cosw / norm;
    a2 = (1.0 - alpha) / norm;
  }
};

// A filter output in the engine's sample type: zero instead of a subnormal.
template <typename Sample>
inline Sample FilterOutput(double y) {
  const Sample out = static_cast<Sample>(y);
  return std::abs(out) < std::numeric_limits<Sample>::min() ? Sample{0} : out;
}
