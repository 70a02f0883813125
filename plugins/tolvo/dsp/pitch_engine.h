#pragma once

#include <vector>

#include "plugins/tolvo/dsp/mix_ramp.h"
#include "plugins/tolvo/dsp/sample_ring.h"
#include "plugins/tolvo/dsp/time_stretcher.h"

// The effect's two normalised parameter values.
struct PitchSettings {
  float pitch = 0.5f;  // ratio 2^(2v - 1): 0.5 at 0, 1 at 0.5, 2 at 1
  float mix = 1.0f;    // share of the shifted signal
};

// Ratio of the Pitch value, computed in double and stored as float; values
// outside 0..1 are limited to it, a value that is not a number gives 1.
float PitchRatioFromValue(float value);

// The pitch shifter with its input history, a dry path delayed by the same
// latency, and the dry/wet mix with a 10 ms ramp. Everything is allocated in
// Init; Process allocates nothing.
template <typename T>
class PitchEngine {
 public:
  void Init(int channels, PitchSettings settings, bool offline, int blockSize, double sampleRate);
  void SetParameters(PitchSettings settings);
  // Clears the signal state; the mix stops where it stands.
  void Stop();
  // Any n: blocks longer than the initialised block size run in pieces. A null
  // input array, or a null channel, is silence. inputs and outputs may alias.
  void Process(const T* const* inputs, T* const* outputs, int n);

  int Latency() const { return stretcher_.Latency(); }
  int Channels() const { return channels_; }
  int BlockSize() const { return blockSize_; }
  const MixRamp& Mix() const { return mix_; }
  TimeStretcher<T>& Stretcher() { return stretcher_; }

 private:
  void ProcessBlock(const T* const* inputs, T* const* outputs, int offset, int n);

  int channels_ = 0;
  int blockSize_ = 0;
  std::vector<SampleRing<T>> inputs_;
  TimeStretcher<T> stretcher_;
  MixRamp mix_;
  std::vector<T> dry_;  // channels x block size
  std::vector<T*> dryChannels_;
  std::vector<T*> outChannels_;
};

extern template class PitchEngine<float>;
extern template class PitchEngine<double>;
