/*
 * Holds the sections of all channels and bands, designs them from parameter values and runs audio
 * through the enabled ones. SetChannelCount must come first to create the sections, then Design
 * fills in coefficients and the list of enabled bands that Process follows. Channels go through
 * the cascade kernel in pairs, and a last odd one band by band. ReadBands lets another thread copy
 * channel 0's coefficients without a lock, using a generation count that is odd during a design.
 */
#include "plugins/fenwa/eq_filter_set.h"

#include "plugins/fenwa/eq_band_type.h"
#include "plugins/fenwa/eq_design.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Channel 0's coefficients and the band types are read by another thread
// (the response); they are written and read as relaxed atomics, ordered by
// the generation count.
template <class T>
void Publish(T& field, T value) {
  std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}
template <class T>
T Peek(const T& field) {
  return std::atomic_ref<const T>(field).load(std::memory_order_relaxed);
}

}  // namespace

void EqFilterSet::SetChannelCount(int channels) {
  channels_ = std::max(channels, 0);
  // Replaces all sections, so coefficients are back at their defaults until the next Design, and
  // pointers from PairSections no longer hold.
  sections_.assign(static_cast<std::size_t>(channels_) * kBands, EqBiquad{});
  EqCascade();  // chosen here, not on the audio thread's first block
}

void EqFilterSet::Design(const float (&values)[kEqParameterCount], double sampleRate) {
  // From 4 the count goes to 5 here and to 6 at the end. The fence keeps the field writes from
  // being seen ahead of the odd count. Load and store are separate, so there may be one writer at
  // a time.
  const std::uint32_t generation = generation_.load(std::memory_order_relaxed);
  generation_.store(generation + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  firstActive_ = kBands;
  enabledCount_ = 0;
  for (int band = 0; band < kBands; ++band) {
    const float e = values[EqParameterIndex(band, kEqEnable)];
    if (!EqEnabledFromValue(e)) {
      // Type -1 marks a disabled band; its section keeps the old coefficients, which ReadBands and
      // Process skip.
      Publish(types_[band], -1);
      continue;
    }
    const int type = EqTypeFromValue(values[EqParameterIndex(band, kEqType)]);
    Publish(types_[band], type);
    firstActive_ = std::min(firstActive_, band);
    // Packed in ascending order: with bands 1 and 4 on, enabled_ starts 1, 4, the count is 2 and
    // firstActive_ is 1.
    enabled_[enabledCount_++] = band;
    if (channels_ == 0) continue;
    const double f0 = EqFrequencyFromValue(values[EqParameterIndex(band, kEqFreq)]);
    const double gain = EqGainFromValue(values[EqParameterIndex(band, kEqGain)]);
    const float q = values[EqParameterIndex(band, kEqQ)];
    // Designed once in a local section, then copied to the channels, whose filter state stays as
    // it is.
    EqBiquad d;
    switch (static_cast<EqBandType>(type)) {
      case EqBandType::LowShelf:
        DesignLowShelf(d, f0, EqShelfSlopeFromValue(q), gain, sampleRate);
        break;
      case EqBandType::HighShelf:
        DesignHighShelf(d, f0, EqShelfSlopeFromValue(q), gain, sampleRate);
        break;
      case EqBandType::Parametric:
        DesignPeaking(d, f0, EqBandwidthFromValue(q), gain, sampleRate);
        break;
      case EqBandType::BandReject:
        DesignBandReject(d, f0, EqBandwidthFromValue(q), sampleRate);
        break;
      case EqBandType::BandPass:
        DesignBandPass(d, f0, EqBandwidthFromValue(q), sampleRate);
        break;
      case EqBandType::LowPass:
        DesignLowPass(d, f0, EqPassQFromValue(q), sampleRate);
        break;
      case EqBandType::HighPass:
        DesignHighPass(d, f0, EqPassQFromValue(q), sampleRate);
        break;
    }
    EqBiquad& s = Section(0, band);
    Publish(s.b0, d.b0);
    Publish(s.b1, d.b1);
    Publish(s.b2, d.b2);
    Publish(s.a1, d.a1);
    Publish(s.a2, d.a2);
    // The other channels are not read by the response, so a plain copy will do.
    for (int c = 1; c < channels_; ++c) Section(c, band).CopyCoefficients(d);
  }
  generation_.store(generation + 2, std::memory_order_release);
}

// On false, out may hold a mix of two designs and must be thrown away. For a disabled band just
// the type is written.
bool EqFilterSet::ReadBands(EqSetCoefficients& out) const {
  const std::uint32_t before = generation_.load(std::memory_order_acquire);
  if ((before & 1u) != 0) return false;
  for (int band = 0; band < kBands; ++band) {
    EqBandCoefficients& b = out[band];
    b.type = Peek(types_[band]);
    if (b.type < 0 || channels_ == 0) continue;
    const EqBiquad& s = Section(0, band);
    b.b0 = Peek(s.b0);
    b.b1 = Peek(s.b1);
    b.b2 = Peek(s.b2);
    b.a1 = Peek(s.a1);
    b.a2 = Peek(s.a2);
  }
  // Keeps the field reads ahead of the second look at the count, which would otherwise miss a
  // design that began meanwhile.
  std::atomic_thread_fence(std::memory_order_acquire);
  return generation_.load(std::memory_order_relaxed) == before;
}

void EqFilterSet::ClearStates() {
  for (EqBiquad& s : sections_) s.ClearState();
}

// Fills the first enabledCount_ entries with pointers into sections_, through which the kernel
// writes the state back.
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
    // The zeroed buffer is the input of the sections that still ring; their tails build up in it
    // in band order.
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
  // With no band enabled the audio is copied, or left alone when in place. Past this point
  // enabled_[0] is valid.
  if (firstActive_ >= kBands) {
    for (int c = 0; c < channels_; ++c)
      if (inputs[c] != outputs[c]) std::memmove(outputs[c], inputs[c], sizeof(T) * static_cast<std::size_t>(n));
    return;
  }
  // Channels are independent: each pair runs all its bands in one pass.
  const EqPairKernel<T> runPair = kernels.For<T>();
  int c = 0;
  // Five channels run as pairs 0-1 and 2-3, and channel 4 takes the branch below, where the first
  // band moves the audio to the output.
  for (; c + 1 < channels_; c += 2)
    runPair(PairSections(c), inputs[c], inputs[c + 1], outputs[c], outputs[c + 1], n);
  if (c < channels_) {
    Section(c, enabled_[0]).Process(inputs[c], outputs[c], n);
    for (int i = 1; i < enabledCount_; ++i) Section(c, enabled_[i]).ProcessInPlace(outputs[c], n);
  }
}

// The template's body is here, so other sources can link to just these two forms.
template void EqFilterSet::Process<float>(float* const*, float* const*, int, const EqCascadeKernels&);
template void EqFilterSet::Process<double>(double* const*, double* const*, int, const EqCascadeKernels&);
