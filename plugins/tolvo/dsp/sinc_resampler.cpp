/*
 * Changes the playback rate of each channel by linear interpolation paired with a low-pass filter.
 * Resample chains the two steps through the intermediate rings, while history_, lastSample_ and
 * phase_ carry the signal across calls, so it runs on from block to block. Init must come first to
 * size the buffers, then SetRatio to build the kernel that Filter uses.
 */
#include "plugins/tolvo/dsp/sinc_resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plugins/tolvo/dsp/sinc_fir.h"

template <typename T>
void SincResampler<T>::Init(int channels, float minimumRatio, int blockSize) {
  channels = std::max(channels, 1);
  if (channels != channels_) {
    channels_ = channels;
    history_.assign(static_cast<size_t>(channels) * (kSincTaps - 1), T(0));
    output_.resize(static_cast<size_t>(channels));
    intermediate_.resize(static_cast<size_t>(channels));
    lastSample_.assign(static_cast<size_t>(channels), T(0));
  }
  SincFir();  // chosen here, not on the audio thread's first block
  line_.assign(kSincTaps - 1 + kFilterPiece, T(0));
  filtered_.assign(kFilterPiece, T(0));
  step_ = 0.0f;
  // One input becomes about 1 / ratio outputs, so the smallest ratio sets the room: a block of 512
  // at 0.5 gives (512 + 32) / 0.5 + 16 = 1104 here and 1040 below.
  const int outputSize = static_cast<int>((blockSize + kSincDelay) / minimumRatio) + 16;
  const int intermediateSize = static_cast<int>(blockSize / minimumRatio) + 16;
  for (auto& ring : output_) ring.Resize(outputSize);
  for (auto& ring : intermediate_) ring.Resize(intermediateSize);
  Reset();
}

template <typename T>
void SincResampler<T>::Reset() {
  std::fill(history_.begin(), history_.end(), T(0));
  for (auto& ring : output_) ring.Clear();
  for (auto& ring : intermediate_) ring.Clear();
  std::fill(lastSample_.begin(), lastSample_.end(), T(0));
  phase_ = 1.0;
}

template <typename T>
void SincResampler<T>::SetRatio(float ratio) {
  if (ratio == step_) return;
  // Crossing 1 moves the interpolation to the other side of the filter, so its phase starts anew;
  // other changes of ratio keep the phase.
  if (ratio == 1.0f || (ratio < 1.0f) != (step_ < 1.0f)) phase_ = 1.0;
  step_ = ratio;

  const double cutoff = ratio <= 1.0f ? ratio * 0.5 * 2.0 : 0.5 / ratio * 2.0;
  double sum = 0.0;
  double kernel[kSincTaps];
  for (int i = 0; i < kSincTaps; ++i) {
    const double x = (i - kSincDelay) * std::numbers::pi;
    // The centre tap takes the limit of sin(x * cutoff) / x, which would be 0 / 0 there.
    const double sinc = i == kSincDelay ? cutoff : std::sin(x * cutoff) / x;
    const double window = 0.53836 - 0.46164 * std::cos(2.0 * std::numbers::pi * i / (kSincTaps - 1));
    kernel[i] = window * sinc;
    sum += kernel[i];
  }
  for (int i = 0; i < kSincTaps; ++i) kernel_[i] = static_cast<T>(kernel[i] / sum);
  identityKernel_ = ratio == 1.0f;
  if (identityKernel_) {  // exactly a delay, free of rounding in the sinc
    for (int i = 0; i < kSincTaps; ++i) kernel_[i] = T(i == kSincDelay ? 1 : 0);
  }
}

template <typename T>
void SincResampler<T>::Resample(SampleRing<T>* source, int count) {
  SampleRing<T>* intermediate = intermediate_.data();
  SampleRing<T>* output = output_.data();
  if (step_ == 1.0f || step_ <= 0.0f) {
    Filter(source, output, count);
  } else if (step_ < 1.0f) {
    Interpolate(source, intermediate, count);
    Filter(intermediate, output, intermediate[0].Stored());
  } else {
    Filter(source, intermediate, count);
    Interpolate(intermediate, output, intermediate[0].Stored());
  }
}

template <typename T>
void SincResampler<T>::Filter(SampleRing<T>* from, SampleRing<T>* to, int count) {
  constexpr int kHistory = kSincTaps - 1;
  const SincFirKernel<T> filter = SincFir().For<T>();
  T* line = line_.data();
  for (int c = 0; c < channels_; ++c) {
    T* history = history_.data() + static_cast<size_t>(c) * kHistory;
    SampleRing<T>& source = from[c];
    SampleRing<T>& destination = to[c];
    std::copy(history, history + kHistory, line);
    for (int done = 0; done < count;) {
      const int n = std::min(count - done, kFilterPiece);
      source.PopInto(line + kHistory, n);
      if (identityKernel_) {
        // line[64] is the first new sample, so starting at line[32] gives the delay of 32.
        destination.PushFrom(line + kSincDelay, n);
      } else {
        filter(kernel_, line, filtered_.data(), n);
        destination.PushFrom(filtered_.data(), n);
      }
      // The newest 64 samples become the next piece's history. For n below 64 the ranges overlap,
      // which a forward copy to a lower address allows.
      std::copy(line + n, line + n + kHistory, line);
      done += n;
    }
    std::copy(line, line + kHistory, history);
  }
}

template <typename T>
void SincResampler<T>::Interpolate(SampleRing<T>* from, SampleRing<T>* to, int count) {
  // A step of zero would never carry g past 1, and the inner loop would not end.
  const T step = static_cast<T>(step_ > 0.0f ? step_ : 1.0f);
  T phase = static_cast<T>(phase_);
  // The inputs are taken, and the outputs handed on, a piece at a time.
  constexpr int kPiece = 256;
  T inputs[kPiece];
  T outputs[kPiece];
  for (int c = 0; c < channels_; ++c) {
    SampleRing<T>& source = from[c];
    SampleRing<T>& destination = to[c];
    T previous = lastSample_[static_cast<size_t>(c)];
    // Every channel starts from the same phase and takes the same count, so all end on the same g
    // and one phase_ serves them.
    T g = static_cast<T>(phase_);
    int pending = 0;
    // Each input emits every output that lies between it and the one before.
    for (int done = 0; done < count;) {
      const int n = std::min(count - done, kPiece);
      source.PopInto(inputs, n);
      for (int i = 0; i < n; ++i) {
        const T current = inputs[i];
        // g is the next output's place between previous (0) and current (1). At step 0.5 from g =
        // 1 the first input emits itself and leaves g at 0.5; the next emits the midpoint and then
        // itself. At step 2 every second input emits.
        while (g <= T(1)) {
          if (pending == kPiece) {
            destination.PushFrom(outputs, pending);
            pending = 0;
          }
          outputs[pending++] = (T(1) - g) * previous + g * current;
          g += step;
        }
        g -= T(1);
        previous = current;
      }
      done += n;
    }
    destination.PushFrom(outputs, pending);
    lastSample_[static_cast<size_t>(c)] = previous;
    phase = g;
  }
  phase_ = static_cast<double>(phase);
}

template class SincResampler<float>;
template class SincResampler<double>;
