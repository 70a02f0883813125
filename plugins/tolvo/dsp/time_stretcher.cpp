/*
 * Shifts pitch by stretching the input in time and letting the resampler play the result at
 * ratio_. Process pulls stretched samples only until a block has what it lacks, and state_ takes
 * each cycle through resync, splice, pass and capture, with the splice left out while no reference
 * is captured. The state outlives the call, so a cycle may stop half way when input runs short and
 * go on in a later block.
 */
#include "plugins/tolvo/dsp/time_stretcher.h"

#include <algorithm>
#include <cmath>

#include "plugins/tolvo/dsp/splice_dot.h"
#include "plugins/tolvo/dsp/splice_search.h"

template <typename T>
void TimeStretcher<T>::Init(int channels, int bufferLength, int blockSize, double sampleRate,
                            float overlapFactor, float captureFactor, float searchFactor) {
  channels = std::max(channels, 1);
  blockSize_ = std::max(blockSize, 1);
  lengths_ = ComputeStretchLengths(sampleRate, overlapFactor, captureFactor, searchFactor);
  SpliceDot();  // chosen here, not on the audio thread's first block
  captureFactor_ = captureFactor;
  searchFactor_ = searchFactor;
  if (channels != channels_) {
    channels_ = channels;
    output_.resize(static_cast<size_t>(channels));
  }
  // With the default factors a cycle adds a crossfade of overlap and a run of segment samples; the
  // extra 1 is there because a ring of size n stores n - 1.
  for (auto& ring : output_) ring.Resize(bufferLength + lengths_.overlap + lengths_.segment + 1);
  // Splice, Crossfade and Capture work out the same row stride for themselves, so the expressions
  // must stay equal.
  const size_t referenceSize =
      static_cast<size_t>(channels) * std::max(lengths_.overlap, lengths_.capture);
  reference_.assign(referenceSize, T(0));
  weighted_.assign(referenceSize, T(0));
  search_.assign(static_cast<size_t>(channels) * lengths_.searchWindow, T(0));
  resampler_.Init(channels, 0.5f, blockSize_);
  ratio_ = 0.0f;
  starved_ = 0;
  Reset();
}

template <typename T>
void TimeStretcher<T>::Reset() {
  for (auto& ring : output_) ring.Clear();
  resampler_.Reset();
  runLength_ = 0;
  // A captured length of 0 marks the old reference as void, so its samples need no clearing and
  // the next cycle starts without a splice.
  capturedLength_ = 0;
  searchFilled_ = 0;
  state_ = kResync;
}

template <typename T>
void TimeStretcher<T>::SetRatio(float ratio) {
  if (ratio == ratio_) return;
  ratio_ = ratio;
  resampler_.SetRatio(ratio);
}

template <typename T>
void TimeStretcher<T>::Process(SampleRing<T>* inputs, T* const* outputs, int n) {
  // The rings hold what one block needs; a longer block runs in pieces (the
  // caller has written all of its input, which the input rings can hold).
  for (int done = 0; done < n;) {
    const int count = std::min(n - done, blockSize_);
    const int b = count - resampler_.Output(0).Stored();
    if (b > 0) {
      const float ratio = ratio_ > 0.0f ? ratio_ : 1.0f;
      // The 2 makes up for the truncation and for the phase the interpolation is in: 512 samples
      // at ratio 1.5 ask for 770. Any surplus waits in the resampler's rings and lowers b next
      // time.
      const int need = static_cast<int>(static_cast<float>(b) * ratio) + 2;
      while (output_[0].Stored() < need) {
        if (state_ == kResync) Resynchronise(inputs, count);
        if (!Advance(inputs)) {
          ++starved_;
          break;
        }
      }
      resampler_.Resample(output_.data(), std::min(need, output_[0].Stored()));
    }
    for (int c = 0; c < channels_; ++c) resampler_.Output(c).Read(outputs[c] + done, count);
    done += count;
  }
}

template <typename T>
void TimeStretcher<T>::Resynchronise(SampleRing<T>* inputs, int n) {
  // The next stretched sample comes out after what the rings already hold;
  // read the input it should be made of. The sinc filter's own delay is part
  // of the latency, so the stretcher aligns to the rest.
  const float ratio = ratio_ > 0.0f ? ratio_ : 1.0f;
  // Waiting stretched samples last for 1 / ratio as many outputs. At 48 kHz with the default
  // factors latency - kSincDelay is 2515; with 100 stretched samples waiting at ratio 2, 10
  // resampled ones and n = 512, the distance is 2515 - 50 - 10 + 512 = 2967.
  const int offset = (lengths_.latency - kSincDelay) -
                     static_cast<int>(static_cast<float>(output_[0].Stored()) / ratio) -
                     resampler_.Output(0).Stored() + n;
  for (int c = 0; c < channels_; ++c) inputs[c].SetReadDistance(offset);
  if (capturedLength_ != 0) {
    searchRange_ = static_cast<int>(static_cast<float>(capturedLength_ + runLength_) * searchFactor_);
    // Keeps reference length plus range within one search row: by default at 48 kHz (720 + 1920) *
    // 0.18 gives 475, just the 1195 - 720 that the row allows.
    searchRange_ = std::clamp(searchRange_, 0, lengths_.searchWindow - capturedLength_);
    searchFilled_ = 0;
    remaining_ = 0;
    state_ = kSplice;
  } else {
    remaining_ = lengths_.segment;
    runLength_ = 0;
    state_ = kPass;
  }
}

template <typename T>
bool TimeStretcher<T>::Advance(SampleRing<T>* inputs) {
  switch (state_) {
    case kSplice: return Splice(inputs);
    case kPass: return Pass(inputs);
    case kCapture: return Capture(inputs);
    default: return false;
  }
}

template <typename T>
bool TimeStretcher<T>::Splice(SampleRing<T>* inputs) {
  const int wanted = capturedLength_ + searchRange_;
  const int count = std::min(wanted - searchFilled_, inputs[0].Stored());
  const int window = lengths_.searchWindow;
  for (int c = 0; c < channels_; ++c) {
    T* s = search_.data() + static_cast<size_t>(c) * window + searchFilled_;
    inputs[c].PopInto(s, count);
  }
  searchFilled_ += count;
  // False only when no input came at all, which makes Process stop and count a starvation.
  if (searchFilled_ < wanted) return count > 0;

  const int stride = std::max(lengths_.overlap, lengths_.capture);
  referenceEnergy_ = WeightReference(reference_.data(), weighted_.data(), channels_, stride,
                                     capturedLength_);
  const SpliceMatch match = FindSpliceOffset(weighted_.data(), search_.data(), channels_, stride,
                                             window, capturedLength_, searchRange_, offline_);
  matchQuality_ = SpliceMatchQuality(match.correlation, referenceEnergy_);
  lastOffset_ = match.offset;
  Crossfade(match.offset);
  // Crossfade has already output the searched samples behind the match: range 475 with offset 100
  // leaves 375, so Pass adds 1545 to reach a segment of 1920.
  runLength_ = searchRange_ - match.offset;
  remaining_ = std::max(lengths_.segment - runLength_, 0);
  state_ = kPass;
  return true;
}

template <typename T>
void TimeStretcher<T>::Crossfade(int offset) {
  // Equal power where the match is poor, linear where it is good.
  const int length = capturedLength_;
  const int stride = std::max(lengths_.overlap, lengths_.capture);
  const int window = lengths_.searchWindow;
  const double quality = matchQuality_;
  // The equal-power weights are the same for every channel: each sample
  // of the crossfade takes them once.
  for (int j = 0; j < length; ++j) {
    // At the midpoint both weights are about 0.707 and their squares add up to 1; the linear
    // weights there are 0.5 each.
    const double freshWeight = std::sqrt(double(j) / length);
    const double oldWeight = std::sqrt(double(length - j) / length);
    for (int c = 0; c < channels_; ++c) {
      const double fresh = search_[static_cast<size_t>(c) * window + offset + j];
      const double old = reference_[static_cast<size_t>(c) * stride + j];
      const double power = freshWeight * fresh + oldWeight * old;
      const double linear = (j * fresh + (length - j) * old) / length;
      output_[static_cast<size_t>(c)].Push(static_cast<T>(power * (1.0 - quality) + linear * quality));
    }
  }
  for (int c = 0; c < channels_; ++c) {
    const T* s = search_.data() + static_cast<size_t>(c) * window;
    SampleRing<T>& out = output_[static_cast<size_t>(c)];
    // These samples have already left the input rings, so Pass could not fetch them; it goes on
    // with the input right behind them.
    out.PushFrom(s + offset + length, searchRange_ - offset);
  }
}

template <typename T>
bool TimeStretcher<T>::Pass(SampleRing<T>* inputs) {
  const int count = std::min({remaining_, inputs[0].Stored(), output_[0].Free()});
  for (int c = 0; c < channels_; ++c) {
    SampleRing<T>& in = inputs[c];
    SampleRing<T>& out = output_[static_cast<size_t>(c)];
    in.MoveTo(out, count);
  }
  runLength_ += count;
  remaining_ -= count;
  if (remaining_ > 0) return count > 0;
  capturedLength_ = 0;
  // From here remaining_ is the capture target, no longer the samples to pass: 1920 * 0.375 = 720,
  // limited to one row of reference_.
  remaining_ = std::min(static_cast<int>(static_cast<float>(runLength_) * captureFactor_),
                        std::max(lengths_.overlap, lengths_.capture));
  state_ = kCapture;
  return true;
}

template <typename T>
bool TimeStretcher<T>::Capture(SampleRing<T>* inputs) {
  const int count = std::min(remaining_ - capturedLength_, inputs[0].Stored());
  const int stride = std::max(lengths_.overlap, lengths_.capture);
  for (int c = 0; c < channels_; ++c) {
    T* a = reference_.data() + static_cast<size_t>(c) * stride + capturedLength_;
    // These samples would have come next in the output, so they are held back as the reference to
    // match. The next resync sets the read position anew, so taking them loses no input.
    inputs[c].PopInto(a, count);
  }
  capturedLength_ += count;
  if (capturedLength_ < remaining_) return count > 0;
  state_ = kResync;
  return true;
}

template class TimeStretcher<float>;
template class TimeStretcher<double>;
