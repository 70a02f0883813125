#include "plugins/fenwa/eq_response.h"

#include "plugins/fenwa/eq_band_type.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

constexpr double kTurn = 6.283185307179586;

const float kLowest = std::log10(15.0f);
const float kLogOf20Hz = std::log10(20.0f);
const float kLogOf20kHz = std::log10(20000.0f);

// The band's bandwidth as the grid sees it: narrow bands (below 1) are also
// evaluated exactly at their centre.
float GridBandwidth(const float (&values)[kEqParameterCount], int band, int& resolution) {
  if (!EqEnabledFromValue(values[EqParameterIndex(band, kEqEnable)])) return 10.0f;
  switch (static_cast<EqBandType>(EqTypeFromValue(values[EqParameterIndex(band, kEqType)]))) {
    case EqBandType::Parametric:
    case EqBandType::BandPass: {
      const float bw = EqBandwidthFromValue(values[EqParameterIndex(band, kEqQ)]);
      if (bw < 0.1f) {
        resolution = std::max(resolution, 2);
      } else if (bw < 1.0f) {
        resolution = std::max(resolution, 1);
      }
      return bw;
    }
    case EqBandType::BandReject:
      resolution = 2;
      return 0.0f;
    case EqBandType::LowPass:
    case EqBandType::HighPass:
      resolution = std::max(resolution, 1);
      return 10.0f;
    default:
      return 10.0f;
  }
}

struct Coefficients {
  double b0, b1, b2, a1, a2;
};

// Tries to read one finished design of the set a few times; the audio
// thread may be designing it anew meanwhile.
bool ReadConsistently(const EqFilterSet& set, EqSetCoefficients& bands) {
  constexpr int kTries = 16;
  for (int i = 0; i < kTries; ++i)
    if (set.ReadBands(bands)) return true;
  return false;
}

// Complex product in plain arithmetic (the library's operator checks for
// infinities on every call, which the finite values here never need).
inline std::complex<double> Times(std::complex<double> x, std::complex<double> y) {
  return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}

// Multiplies numerator and denominator by the section's polynomials at z;
// the response is their quotient, so one division per point serves all bands.
inline void MultiplySection(const Coefficients& c, std::complex<double> z, std::complex<double>& numerator,
                            std::complex<double>& denominator) {
  const std::complex<double> z2 = Times(z, z);
  numerator = Times(numerator, {c.b0 + c.b1 * z.real() + c.b2 * z2.real(), c.b1 * z.imag() + c.b2 * z2.imag()});
  denominator = Times(denominator, {1.0 + c.a1 * z.real() + c.a2 * z2.real(), c.a1 * z.imag() + c.a2 * z2.imag()});
}

}  // namespace

EqResponse::EqResponse() {
  curve_.magnitude = magnitude_;
  curve_.phase = phase_;
}

int EqResponse::PointCount(const float (&values)[kEqParameterCount]) {
  int resolution = 0;
  for (int band = 0; band < kEqBandCount; ++band) GridBandwidth(values, band, resolution);
  return resolution == 2 ? 512 : resolution == 1 ? 256 : 128;
}

void EqResponse::BuildGrid(int points, double sampleRate) {
  const double span = std::log10(sampleRate / 2.0) - kLowest;
  for (int k = 0; k < points; ++k) {
    const double f = std::pow(10.0, kLowest + k * span / (points - 1));
    const double w = kTurn * f / sampleRate;
    grid_[k] = std::complex<double>(std::cos(w), -std::sin(w));
  }
  gridValid_ = true;
}

void EqResponse::Compute(const EqFilterSet* set, const float (&values)[kEqParameterCount], double sampleRate,
                         bool withPhase) {
  curve_.magnitudeDirty.store(0, std::memory_order_release);
  if (withPhase) curve_.phaseDirty.store(0, std::memory_order_release);

  EqSetCoefficients bands;
  if (set != nullptr && set->ChannelCount() > 0 && !ReadConsistently(*set, bands)) {
    // Still being designed: the curve stays as it is and the next request
    // computes it.
    MarkDirty();
    return;
  }

  int resolution = 0;
  float bandwidth[kEqBandCount];
  for (int band = 0; band < kEqBandCount; ++band) bandwidth[band] = GridBandwidth(values, band, resolution);
  const int n = resolution == 2 ? 512 : resolution == 1 ? 256 : 128;
  if (n != curve_.pointCount.load(std::memory_order_relaxed)) {
    curve_.pointCount.store(n, std::memory_order_release);
    gridValid_ = false;
  }
  if (!gridValid_) BuildGrid(n, sampleRate);

  for (int k = 0; k < n; ++k) numerator_[k] = denominator_[k] = 1.0;
  if (set != nullptr && set->ChannelCount() > 0) {
    const double span = std::log10(sampleRate / 2.0) - kLowest;
    const double e = (kLogOf20Hz - kLowest) * (n - 1) / span;
    const double g = (n - 1) * (kLogOf20kHz - kLogOf20Hz) / span;
    for (int band = 0; band < kEqBandCount; ++band) {
      const EqBandCoefficients& b = bands[band];
      if (b.type < 0) continue;
      const Coefficients s{b.b0, b.b1, b.b2, b.a1, b.a2};
      const float v = values[EqParameterIndex(band, kEqFreq)];
      int centre = n;
      if (bandwidth[band] < 1.0f) {
        const int c = static_cast<int>(v * g + e + 0.5);
        if (c >= 0 && c < n) centre = c;
      }
      for (int k = 0; k < n; ++k)
        if (k != centre) MultiplySection(s, grid_[k], numerator_[k], denominator_[k]);
      if (centre < n) {
        const double w = kTurn * EqFrequencyFromValue(v) / sampleRate;
        MultiplySection(s, std::complex<double>(std::cos(w), -std::sin(w)), numerator_[centre], denominator_[centre]);
      }
    }
  }
  for (int k = 0; k < n; ++k)
    magnitude_[k] = static_cast<float>(20.0 * std::log10(std::abs(numerator_[k]) / std::abs(denominator_[k])));
  if (withPhase) {
    for (int k = 0; k < n; ++k) {
      const std::complex<double> h = Times(numerator_[k], std::conj(denominator_[k]));  // same angle as the quotient
      phase_[k] = static_cast<float>(std::atan2(h.imag(), h.real()));
    }
  }

  const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(curve_.serial.load()) + 1u);
  curve_.serial.store(next == 0 ? 1 : next, std::memory_order_release);
}
