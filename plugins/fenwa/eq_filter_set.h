#pragma once

// The six bands of the equaliser for every channel: one section per band
// and channel, channel-major, with the band types of the last design.

#include "plugins/fenwa/eq_biquad.h"
#include "plugins/fenwa/eq_cascade.h"
#include "plugins/fenwa/eq_parameters.h"

#include <atomic>
#include <cstdint>
#include <vector>

// What the response of a set needs of it: each band's type (-1 off) and
// channel 0's coefficients, as of one finished design.
struct EqBandCoefficients {
  int type = -1;
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};
using EqSetCoefficients = EqBandCoefficients[kEqBandCount];

class EqFilterSet {
 public:
  static constexpr int kBands = kEqBandCount;

  // Allocates fresh sections (zero state, coefficients of a pass-through).
  void SetChannelCount(int channels);
  int ChannelCount() const { return channels_; }

  // Designs every band from the 30 parameter values at the sample rate and
  // copies channel 0's coefficients to the other channels. States stay.
  // The generation count is odd while a design is being written, so that
  // another thread reads the bands consistently (ReadBands) without the
  // designing thread ever waiting.
  void Design(const float (&values)[kEqParameterCount], double sampleRate);
  void ClearStates();
  // Copies every band of one finished design; false when a design was being
  // written meanwhile (the caller tries again later).
  bool ReadBands(EqSetCoefficients& out) const;

  int FirstActiveBand() const { return firstActive_; }
  // The band's type of the last design, -1 when the band is off.
  int BandType(int band) const { return types_[band]; }
  const EqBiquad& Section(int channel, int band) const { return sections_[channel * kBands + band]; }
  EqBiquad& Section(int channel, int band) { return sections_[channel * kBands + band]; }

  // Runs the set over n samples of every channel. Without inputs the
  // outputs are silence plus the tails of the enabled bands. Channel pairs
  // run through `kernels`.
  template <class T>
  void Process(T* const* inputs, T* const* outputs, int n, const EqCascadeKernels& kernels = EqCascade());

 private:
  EqPairSections PairSections(int firstChannel);

  int channels_ = 0;
  int firstActive_ = kBands;
  int types_[kBands] = {-1, -1, -1, -1, -1, -1};
  int enabled_[kBands] = {};  // the enabled bands in order
  int enabledCount_ = 0;
  std::vector<EqBiquad> sections_;
  std::atomic<std::uint32_t> generation_{0};
};

extern template void EqFilterSet::Process<float>(float* const*, float* const*, int, const EqCascadeKernels&);
extern template void EqFilterSet::Process<double>(double* const*, double* const*, int, const EqCascadeKernels&);
