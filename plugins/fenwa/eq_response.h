#pragma once

// The magnitude and phase of a filter set on a logarithmic grid from 15 Hz
// to half the sample rate, kept in an EqResponseCurve record.

#include "plugins/fenwa/eq_filter_set.h"
#include "plugins/fenwa/eq_parameters.h"
#include "plugins/vst2/eq_response_curve.h"

#include <complex>

class EqResponse {
 public:
  EqResponse();
  EqResponse(const EqResponse&) = delete;
  EqResponse& operator=(const EqResponse&) = delete;

  EqResponseCurve& Curve() { return curve_; }
  const EqResponseCurve& Curve() const { return curve_; }

  // After a sample-rate change: the grid is rebuilt at the next computation.
  void InvalidateGrid() { gridValid_ = false; }
  void MarkDirty() {
    curve_.magnitudeDirty.store(1, std::memory_order_release);
    curve_.phaseDirty.store(1, std::memory_order_release);
  }

  // The point count the current program's bands ask for: 512 with a narrow
  // (below 0.1 octave) band or a band reject, 256 with a band below one
  // octave or a pass filter, else 128.
  static int PointCount(const float (&values)[kEqParameterCount]);

  // Computes the curve from the set (none: flat) for the parameter values
  // and rate, and advances the serial.
  void Compute(const EqFilterSet* set, const float (&values)[kEqParameterCount], double sampleRate,
               bool withPhase);

 private:
  void BuildGrid(int points, double sampleRate);

  EqResponseCurve curve_;
  bool gridValid_ = false;
  std::complex<double> grid_[kEqResponseCapacity];
  std::complex<double> numerator_[kEqResponseCapacity];
  std::complex<double> denominator_[kEqResponseCapacity];
  float magnitude_[kEqResponseCapacity] = {};
  float phase_[kEqResponseCapacity] = {};
};
