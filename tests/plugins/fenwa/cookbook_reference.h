/*
 * Computes a second-order section's complex frequency response in two independent ways.
 * ReferenceResponse builds coefficients from a band's design values and evaluates their transfer
 * function, while MeasuredResponse takes the Fourier sum of an impulse response at one frequency.
 * Db turns either result into decibels for comparison. Nothing is kept between calls, and f, f0
 * and fs must share one unit.
 */
#pragma once

// An independent evaluation of the equaliser's band responses, written from
// the cookbook formulas in their unnormalised form, for comparison with what
// the plug-in measures.

#include "plugins/fenwa/eq_band_type.h"

#include <cmath>
#include <complex>

struct ReferenceBand {
  EqBandType type;
  double f0;         // Hz
  double gainDb;     // shelves and peaking
  double shape;      // shelf slope S, bandwidth in octaves or Q, by type
};

inline std::complex<double> ReferenceResponse(const ReferenceBand& band, double f, double fs) {
  const double pi = 3.14159265358979323846;
  const double w0 = 2 * pi * band.f0 / fs, cw = std::cos(w0), sw = std::sin(w0);
  // At f0 a peaking band's response is (alpha * A) / (alpha / A) = A * A, hence the 40: 12 dB
  // gives A = 1.995 and a gain of 3.98.
  const double A = std::pow(10.0, band.gainDb / 40.0);
  double b[3] = {1, 0, 0}, a[3] = {1, 0, 0};
  // Turns octaves into alpha. It divides by sw, so f0 must lie strictly between 0 and fs / 2.
  auto bwAlpha = [&] { return sw * std::sinh(std::log(2.0) / 2 * band.shape * w0 / sw); };
  switch (band.type) {
    case EqBandType::LowShelf:
    case EqBandType::HighShelf: {
      const double alpha = sw / 2 * std::sqrt((A + 1 / A) * (1 / band.shape - 1) + 2);
      const double k = 2 * std::sqrt(A) * alpha;
      // The high shelf is the low shelf with the sign of cw and of both middle coefficients
      // reversed, so one sign serves both.
      const double s = band.type == EqBandType::LowShelf ? 1.0 : -1.0;
      b[0] = A * ((A + 1) - s * (A - 1) * cw + k);
      b[1] = s * 2 * A * ((A - 1) - s * (A + 1) * cw);
      b[2] = A * ((A + 1) - s * (A - 1) * cw - k);
      a[0] = (A + 1) + s * (A - 1) * cw + k;
      a[1] = -s * 2 * ((A - 1) + s * (A + 1) * cw);
      a[2] = (A + 1) + s * (A - 1) * cw - k;
      break;
    }
    case EqBandType::Parametric: {
      const double alpha = bwAlpha();
      b[0] = 1 + alpha * A, b[1] = -2 * cw, b[2] = 1 - alpha * A;
      a[0] = 1 + alpha / A, a[1] = -2 * cw, a[2] = 1 - alpha / A;
      break;
    }
    case EqBandType::BandReject: {
      const double alpha = bwAlpha();
      b[0] = 1, b[1] = -2 * cw, b[2] = 1;
      a[0] = 1 + alpha, a[1] = -2 * cw, a[2] = 1 - alpha;
      break;
    }
    case EqBandType::BandPass: {
      const double alpha = bwAlpha();
      b[0] = alpha, b[1] = 0, b[2] = -alpha;
      a[0] = 1 + alpha, a[1] = -2 * cw, a[2] = 1 - alpha;
      break;
    }
    case EqBandType::LowPass:
    case EqBandType::HighPass: {
      const double alpha = sw / (2 * band.shape);
      const double s = band.type == EqBandType::LowPass ? 1.0 : -1.0;
      b[0] = (1 - s * cw) / 2, b[1] = s * (1 - s * cw), b[2] = (1 - s * cw) / 2;
      a[0] = 1 + alpha, a[1] = -2 * cw, a[2] = 1 - alpha;
      break;
    }
  }
  const std::complex<double> z = std::polar(1.0, -2 * pi * f / fs);
  return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z);
}

// The response of a measured impulse response at one frequency.
template <class T>
std::complex<double> MeasuredResponse(const T* impulse, int n, double f, double fs) {
  const double pi = 3.14159265358979323846;
  const std::complex<double> step = std::polar(1.0, -2 * pi * f / fs);
  std::complex<double> rotation = 1.0, sum = 0.0;
  for (int i = 0; i < n; ++i) {
    sum += static_cast<double>(impulse[i]) * rotation;
    rotation *= step;
    // Repeated multiplication lets the length of the rotation drift from 1, which would weight
    // late samples wrongly; every 1024 samples it is scaled back.
    if ((i & 1023) == 1023) rotation /= std::abs(rotation);
  }
  return sum;
}

inline double Db(std::complex<double> h) { return 20.0 * std::log10(std::abs(h)); }
