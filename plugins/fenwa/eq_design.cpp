/*
 * Turns a band's frequency, its width, slope or Q and, for shelves and peaks, its gain into the
 * five coefficients of a second-order section. A design function works out the angle w0 and a
 * damping term, then hands numerator and denominator to Set, which divides by a0 and stores. The
 * functions share no state and do not check their arguments.
 */
#include "plugins/fenwa/eq_design.h"

#include <atomic>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Omega(double f0, double fs) { return kTwoPi * f0 / fs; }

// alpha of the bandwidth form: sin w0 × sinh(ln 2 / 2 × BW × w0 / sin w0).
double BandwidthAlpha(double w0, double bandwidth) {
  // At f0 = 0 the quotient w0 / s is 0 / 0 and alpha becomes NaN, so the frequency must be above
  // zero.
  const double s = std::sin(w0);
  return s * std::sinh(std::log(2.0) / 2.0 * bandwidth * w0 / s);
}

// Coefficients are also read by the response computation on another thread.
void Store(double& field, double value) { std::atomic_ref<double>(field).store(value, std::memory_order_relaxed); }

void Set(EqBiquad& s, double b0, double b1, double b2, double a0, double a1, double a2) {
  Store(s.b0, b0 / a0);
  Store(s.b1, b1 / a0);
  Store(s.b2, b2 / a0);
  Store(s.a1, a1 / a0);
  Store(s.a2, a2 / a0);
}

}  // namespace

void DesignLowShelf(EqBiquad& section, double f0, double slope, double gainDb, double fs) {
  // a is the square root of the linear gain: 12 dB gives about 1.995, and the section's gain at 0
  // Hz is a * a, about 3.98.
  const double w0 = Omega(f0, fs), c = std::cos(w0), a = std::pow(10.0, gainDb / 40.0);
  // A slope of 1 cancels the first term and leaves sqrt(2). Steeper slopes make that term
  // negative; if the sum fell below 0, k would be NaN.
  const double k = std::sqrt(a) * std::sin(w0) * std::sqrt((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0);
  Set(section, a * ((a + 1) - (a - 1) * c + k), 2 * a * ((a - 1) - (a + 1) * c), a * ((a + 1) - (a - 1) * c - k),
      (a + 1) + (a - 1) * c + k, -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - k);
}

// The low shelf with the cosine terms' signs turned round: the gain is 1 at 0 Hz and a * a at fs /
// 2.
void DesignHighShelf(EqBiquad& section, double f0, double slope, double gainDb, double fs) {
  const double w0 = Omega(f0, fs), c = std::cos(w0), a = std::pow(10.0, gainDb / 40.0);
  const double k = std::sqrt(a) * std::sin(w0) * std::sqrt((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0);
  Set(section, a * ((a + 1) + (a - 1) * c + k), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - k),
      (a + 1) - (a - 1) * c + k, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - k);
}

void DesignPeaking(EqBiquad& section, double f0, double bandwidth, double gainDb, double fs) {
  const double w0 = Omega(f0, fs), c = std::cos(w0), a = std::pow(10.0, gainDb / 40.0);
  const double alpha = BandwidthAlpha(w0, bandwidth);
  // At f0 the gain is (alpha * a) / (alpha / a) = a * a. At 0 dB a is 1, numerator and denominator
  // are equal and the signal passes unchanged.
  Set(section, 1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

void DesignBandPass(EqBiquad& section, double f0, double bandwidth, double fs) {
  const double w0 = Omega(f0, fs), c = std::cos(w0);
  const double alpha = BandwidthAlpha(w0, bandwidth);
  Set(section, alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void DesignBandReject(EqBiquad& section, double f0, double bandwidth, double fs) {
  const double w0 = Omega(f0, fs), c = std::cos(w0);
  const double alpha = BandwidthAlpha(w0, bandwidth);
  Set(section, 1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha);
}

void DesignLowPass(EqBiquad& section, double f0, double q, double fs) {
  // The gain at f0 equals q, so 0.5 means about 6 dB down; q must not be 0.
  const double w0 = Omega(f0, fs), c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
  Set(section, (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void DesignHighPass(EqBiquad& section, double f0, double q, double fs) {
  const double w0 = Omega(f0, fs), c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
  Set(section, (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}
