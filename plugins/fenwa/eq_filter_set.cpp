#include "plugins/fenwa/eq_filter_set.h"

#include "plugins/fenwa/eq_band_type.h"
#include "plugins/fenwa/eq_design.h"

#include <algorithm>
#include <cstring>

void EqFilterSet::SetChannelCount(int channels) {
  channels_ = std::max(channels, 0);
  sections_.assign(static_cast<std::size_t>(channels_) * kBands, EqBiquad{});
  EqCascade();  // chosen here, not on the audio thread's first block
}

void EqFilterSet::Design(const float (&values)[kEqParameterCount], double sampleRate) {
  firstActive_ = kBands;
  enabledCount_ = 0;
  for (int band = 0; band < kBands; ++band) {
    const float e = values[EqParameterIndex(band, kEqEnable)];
    if (!EqEnabledFromValue(e)) {
      types_[band] = -1;
      continue;
    }
    const int type = EqTypeFromValue(values[EqParameterIndex(band, kEqType)]);
    types_[band] = type;
    firstActive_ = std::min(firstActive_, band);
    enabled_[enabledCount_++] = band;
    if (channels_ == 0) continue;
    const double f0 = EqFrequencyFromValue(values[EqParameterIndex(band, kEqFreq)]);
    const double gain = EqGainFromValue(values[EqParameterIndex(band, kEqGain)]);
    const float q = values[EqParameterIndex(band, kEqQ)];
    EqBiquad& s = Section(0, band);
    switch (static_cast<EqBandType>(type)) {
      case EqBandType::LowShelf:
        DesignLowShelf(s, f0, EqShelfSlopeFromValue(q), gain, sampleRate);
        break;
      case EqBandType::HighShelf:
        DesignHighShelf(s, f0, EqShelfSlopeFromValue(q), gain, sampleRate);
        break;
      case EqBandType::Parametric:
        DesignPeaking(s, f0, EqBandwidthFromValue(q), gain, sampleRate);
        break;
      case EqBandType::BandReject:
        DesignBandReject(s, f0, EqBandwidthFromValue(q), sampleRate);
        break;
      case EqBandType::BandPass:
        DesignBandPass(s, f0, EqBandwidthFromValue(q), sampleRate);
        break;
      case EqBandType::LowPass:
        DesignLowPass(s, f0, EqPassQFromValue(q), sampleRate);
        break;
      case EqBandType::HighPass:
        DesignHighPass(s, f0, EqPassQFromValue(q), sampleRate);
        break;
    }
    for (int c = 1; c < channels_; ++c) Section(c, band).CopyCoefficients(s);
  }
}

void EqFilterSet::ClearStates() {
  for (EqBiquad& s : sections_) s.ClearState();
}

EqPairSections EqFilterSet::PairSections(int firstChannel) {
  EqPairSections pair;
  pair.bands = enabledCount_;
  for (int i = 0; i < enabledCount_; ++i) {
    pair.left[i] = &Section(firstChannel, enabled_[i]);
    pair.right[i] = &Section(firstChannel + 1, enabled_[i]);
  }
  return pair;
}

template <class T>
void EqFilterSet::Process(T* const* inputs, T* const* outputs, int n, const EqCascadeKernels& kernels) {
  if (inputs == nullptr) {
    for (int c = 0; c < channels_; ++c) std::memset(outputs[c], 0, sizeof(T) * static_cast<std::size_t>(n));
    for (int band = firstActive_; band < kBands; ++band) {
      if (types_[band] < 0) continue;
      for (int c = 0; c < channels_; ++c) {
        EqBiquad& s = Section(c, band);
        if (s.Ringing()) s.ProcessInPlace(outputs[c], n);
      }
    }
    return;
  }
  if (firstActive_ >= kBands) {
    for (int c = 0; c < channels_; ++c)
      if (inputs[c] != outputs[c]) std::memmove(outputs[c], inputs[c], sizeof(T) * static_cast<std::size_t>(n));
    return;
  }
  // Channels are independent: each pair runs all its bands in one pass.
  const EqPairKernel<T> runPair = kernels.For<T>();
  int c = 0;
  for (; c + 1 < channels_; c += 2)
    runPair(PairSections(c), inputs[c], inputs[c + 1], outputs[c], outputs[c + 1], n);
  if (c < channels_) {
    Section(c, enabled_[0]).Process(inputs[c], outputs[c], n);
    for (int i = 1; i < enabledCount_; ++i) Section(c, enabled_[i]).ProcessInPlace(outputs[c], n);
  }
}

template void EqFilterSet::Process<float>(float* const*, float* const*, int, const EqCascadeKernels&);
template void EqFilterSet::Process<double>(double* const*, double* const*, int, const EqCascadeKernels&);
