#pragma once

#include <cstddef>
#include <vector>

#include "plugins/tolvo/dsp/sample_ring.h"
#include "plugins/tolvo/dsp/stretch_lengths.h"

// Plays a signal r times faster: a 65-tap windowed-sinc low-pass with its
// cut-off at min(r, 1/r) of Nyquist and linear interpolation at step r. For
// r < 1 it interpolates first and filters the result, for r > 1 it filters
// first so nothing above the new Nyquist is left to fold back; r = 1 is a pure
// delay of 32 samples.
template <typename T>
class SincResampler {
 public:
  // Allocates for the channel count and the largest block (initialisation
  // only), then resets. The rings allow ratios down to minimumRatio.
  void Init(int channels, float minimumRatio, int blockSize);
  // History and rings cleared, last samples zero, phase 1.
  void Reset();

  // Builds the kernel for ratio r when it differs from the current step.
  void SetRatio(float ratio);
  float Step() const { return step_; }
  float Phase() const { return static_cast<float>(phase_); }
  const T* Kernel() const { return kernel_; }

  // Resamples exactly count samples per channel of source into the output
  // rings, in the order the ratio asks for.
  void Resample(SampleRing<T>* source, int count);
  // Each channel's resampled signal (what the rings do not hold reads as 0).
  SampleRing<T>& Output(int channel) { return output_[static_cast<size_t>(channel)]; }

  // The two steps, each consuming exactly count samples per channel.
  void Filter(SampleRing<T>* from, SampleRing<T>* to, int count);
  void Interpolate(SampleRing<T>* from, SampleRing<T>* to, int count);

 private:
  int channels_ = 0;
  float step_ = 0.0f;
  T kernel_[kSincTaps] = {};
  bool identityKernel_ = false;
  // Per channel the 64 samples before the next one, oldest first.
  std::vector<T> history_;
  // A channel's history and the next samples in a row, and their filtered
  // values: the filter runs over pieces of kFilterPiece samples.
  static constexpr int kFilterPiece = 256;
  std::vector<T> line_;
  std::vector<T> filtered_;
  std::vector<SampleRing<T>> output_;
  std::vector<SampleRing<T>> intermediate_;
  std::vector<T> lastSample_;
  double phase_ = 1.0;
};

extern template class SincResampler<float>;
extern template class SincResampler<double>;
