#pragma once

// Two filter sets of which one is active, and the crossfade from the
// previous set to the active one after a change on the audio thread.

#include "plugins/fenwa/eq_filter_set.h"

#include <algorithm>
#include <atomic>
#include <vector>

template <class T>
class EqFilterEngine {
 public:
  static constexpr int kCrossfadeCapacity = 960;  // samples per channel
  static constexpr int kMaxChannels = 32;

  // Reallocates the crossfade buffer and gives both sets fresh sections.
  void SetChannelCount(int channels) {
    channels_ = std::clamp(channels, 0, kMaxChannels);
    buffer_.assign(static_cast<std::size_t>(channels_) * kCrossfadeCapacity, T{});
    for (EqFilterSet& set : sets_) set.SetChannelCount(channels_);
    remaining_ = 0;
  }
  int ChannelCount() const { return channels_; }

  int ActiveIndex() const { return active_.load(std::memory_order_acquire); }
  EqFilterSet& Set(int index) { return sets_[index]; }
  const EqFilterSet& Set(int index) const { return sets_[index]; }
  EqFilterSet& ActiveSet() { return sets_[ActiveIndex()]; }
  EqFilterSet& InactiveSet() { return sets_[1 - ActiveIndex()]; }
  void SwitchSets() { active_.store(1 - ActiveIndex(), std::memory_order_release); }

  // The previous set fades out and the active one in over `samples`
  // (1..capacity).
  void StartCrossfade(int samples) {
    remaining_ = std::clamp(samples, 1, kCrossfadeCapacity);
    gain_ = T(0);
    step_ = T(1) / static_cast<T>(remaining_);
  }
  void CancelCrossfade() { remaining_ = 0; }
  int CrossfadeRemaining() const { return remaining_; }

  void ClearStates() {
    for (EqFilterSet& set : sets_) set.ClearStates();
  }

  // inputs may be null (no input); otherwise both hold ChannelCount() buffers.
  void Process(T* const* inputs, T* const* outputs, int n) {
    if (remaining_ <= 0) {
      ActiveSet().Process(inputs, outputs, n);
      return;
    }
    const int m = std::min(n, remaining_);
    T* faded[kMaxChannels];
    for (int c = 0; c < channels_; ++c) faded[c] = buffer_.data() + static_cast<std::size_t>(c) * kCrossfadeCapacity;
    sets_[1 - ActiveIndex()].Process(inputs, faded, m);
    ActiveSet().Process(inputs, outputs, m);
    T gain = gain_;
    for (int c = 0; c < channels_; ++c) {
      gain = gain_;
      T* out = outputs[c];
      const T* old = faded[c];
      for (int i = 0; i < m; ++i) {
        out[i] = (T(1) - gain) * old[i] + gain * out[i];
        gain += step_;
      }
    }
    gain_ = gain;
    remaining_ -= m;
    if (m < n) {
      T* restIn[kMaxChannels];
      T* restOut[kMaxChannels];
      for (int c = 0; c < channels_; ++c) {
        if (inputs != nullptr) restIn[c] = inputs[c] + m;
        restOut[c] = outputs[c] + m;
      }
      ActiveSet().Process(inputs != nullptr ? restIn : nullptr, restOut, n - m);
    }
  }

 private:
  int channels_ = 0;
  std::atomic<int> active_{0};
  int remaining_ = 0;
  T gain_ = T(0);
  T step_ = T(0);
  std::vector<T> buffer_;
  EqFilterSet sets_[2];
};
