#pragma once

#include <vector>

#include "plugins/tolvo/dsp/sample_ring.h"
#include "plugins/tolvo/dsp/sinc_resampler.h"
#include "plugins/tolvo/dsp/stretch_lengths.h"

// Shifts pitch by a ratio r (0.5..2): synchronised overlap-add stretches the
// input by r without changing its pitch, and the sinc resampler then plays it
// r times faster. Each cycle outputs a crossfade of L samples and N samples of
// contiguous input, captures the next L input samples as the reference for the
// following crossfade, and jumps back to the input position that keeps the
// whole shifter at a constant delay (the latency).
template <typename T>
class TimeStretcher {
 public:
  // Allocates for the channel count and the rings (bufferLength is
  // 16 + 2 x block size), then clears everything; the ratio must be set again.
  void Init(int channels, int bufferLength, int blockSize, double sampleRate,
            float overlapFactor = kOverlapFactor, float captureFactor = kCaptureFactor,
            float searchFactor = kSearchFactor);
  // Output rings and resampler cleared; the next cycle passes input unchanged.
  void Reset();

  void SetOffline(bool offline) { offline_ = offline; }
  void SetRatio(float ratio);
  float Ratio() const { return ratio_; }

  // Writes n shifted samples per channel, reading the input rings (which the
  // caller has already filled with this block). n is at most the block size.
  void Process(SampleRing<T>* inputs, T* const* outputs, int n);

  const StretchLengths& Lengths() const { return lengths_; }
  int Latency() const { return lengths_.latency; }
  float MatchQuality() const { return matchQuality_; }
  int LastSpliceOffset() const { return lastOffset_; }
  // Cycles that could not finish because the input was not there yet; the
  // latency is chosen so that this stays 0.
  int StarvedCount() const { return starved_; }
  SincResampler<T>& Resampler() { return resampler_; }

 private:
  enum State { kSplice = 0, kPass = 1, kCapture = 3, kResync = 5 };

  void Resynchronise(SampleRing<T>* inputs, int n);
  bool Advance(SampleRing<T>* inputs);
  bool Splice(SampleRing<T>* inputs);
  bool Pass(SampleRing<T>* inputs);
  bool Capture(SampleRing<T>* inputs);
  void Crossfade(int offset);

  int channels_ = 0;
  int blockSize_ = 0;
  StretchLengths lengths_;
  float captureFactor_ = kCaptureFactor;
  float searchFactor_ = kSearchFactor;
  bool offline_ = false;
  std::vector<SampleRing<T>> output_;
  std::vector<T> reference_;  // A: channels x L
  std::vector<T> weighted_;   // B: channels x L
  std::vector<T> search_;     // S: channels x W
  int state_ = kResync;
  int remaining_ = 0;
  int searchRange_ = 0;
  int runLength_ = 0;
  int capturedLength_ = 0;
  int searchFilled_ = 0;
  double referenceEnergy_ = 0.0;
  float matchQuality_ = 1.0f;
  int lastOffset_ = 0;
  int starved_ = 0;
  SincResampler<T> resampler_;
  float ratio_ = 0.0f;
};

extern template class TimeStretcher<float>;
extern template class TimeStretcher<double>;
