#include "plugins/fenwa/eq_filter_set.h"

#include "plugins/fenwa/eq_band_type.h"
#include "plugins/fenwa/eq_design.h"

#include <algorithm>
#include <cstring>

void EqFilterSet::SetChannelCount(int channels) {
  channels_ = std::max(channels, 0);
  sections_.assign(static_cast<std::size_t>(channels_) * kBands, EqBiquad{});
}

void EqFilterSet::Design(const float (&values)[kEqParameterCount], double sampleRate) {
  firstActive_ = kBands;
  for (int band = 0; band < kBands; ++band) {
    const float e = values[EqParameterIndex(band, kEqEnable)];
    if (!EqEnabledFromValue(e)) {
      types_[band] = -1;
      continue;
    }
    const int type = EqTypeFromValue(values[EqParameterIndex(band, kEqType)]);
    types_[band] = type;
    firstActive_ = std::min(firstActive_, band);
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

template <class T>
void EqFilterSet::RunBand(int band, T* const* inputs, T* const* outputs, int n) {
  int c = 0;
  for (; c + 1 < channels_; c += 2)
    EqProcessPair(Section(c, band), Section(c + 1, band), inputs[c], inputs[c + 1], outputs[c], outputs[c + 1], n);
  if (c < channels_) Section(c, band).Process(inputs[c], outputs[c], n);
}

template <class T>
void EqFilterSet::Process(T* const* inputs, T* const* outputs, int n) {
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
  RunBand(firstActive_, inputs, outputs, n);
  for (int band = firstActive_ + 1; band < kBands; ++band)
    if (types_[band] >= 0) RunBand(band, outputs, outputs, n);
}

template void EqFilterSet::Process<float>(float* const*, float* const*, int);
template void EqFilterSet::Process<double>(double* const*, double* const*, int);
