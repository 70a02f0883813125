/*
 * Shifts the pitch of every channel and blends the result with the dry signal. Process cuts its
 * input into pieces of at most the block size; ProcessBlock stores a piece in the rings, takes the
 * delayed dry signal from them, has the stretcher write to the outputs and lets the mix blend
 * there. Init must come first, as Process advances by the block size it sets.
 */
#include "plugins/tolvo/dsp/pitch_engine.h"

#include <algorithm>
#include <cmath>

float PitchRatioFromValue(float value) {
  // The rings are sized for ratios 0.5..2, whatever value arrives.
  value = value >= 0.0f ? std::min(value, 1.0f) : (value < 0.0f ? 0.0f : 0.5f);
  // The exponent runs from -1 to 1: value 0.75 gives 2^0.5, about 1.414.
  return static_cast<float>(std::pow(2.0, 2.0 * static_cast<double>(value) - 1.0));
}

// Takes only the mix from settings; the pitch value reaches the stretcher through SetParameters.
template <typename T>
void PitchEngine<T>::Init(int channels, PitchSettings settings, bool offline, int blockSize,
                          double sampleRate) {
  channels = std::max(channels, 1);
  blockSize = std::max(blockSize, 1);
  if (channels != channels_) {
    channels_ = channels;
    inputs_.resize(static_cast<size_t>(channels));
    dryChannels_.assign(static_cast<size_t>(channels), nullptr);
    outChannels_.assign(static_cast<size_t>(channels), nullptr);
  }
  blockSize_ = blockSize;
  stretcher_.Init(channels, 16 + 2 * blockSize, blockSize, sampleRate);
  stretcher_.SetOffline(offline);
  // The mix starts at its value without a ramp; a usable rate of 48000 makes later ramps 480
  // samples long.
  mix_.Start(settings.mix, static_cast<int>(UsableSampleRate(sampleRate) * 10.0 / 1000.0));
  const int ringSize = blockSize + 16 + stretcher_.Lengths().inputHistory;
  for (auto& ring : inputs_) ring.Resize(ringSize);
  dry_.assign(static_cast<size_t>(channels) * blockSize, T(0));
  // The pointers are taken after assign, which may move the buffer.
  for (int c = 0; c < channels; ++c) dryChannels_[static_cast<size_t>(c)] = dry_.data() + static_cast<size_t>(c) * blockSize;
}

template <typename T>
void PitchEngine<T>::SetParameters(PitchSettings settings) {
  stretcher_.SetRatio(PitchRatioFromValue(settings.pitch));
  mix_.SetTarget(settings.mix);
}

template <typename T>
void PitchEngine<T>::Stop() {
  for (auto& ring : inputs_) ring.Clear();
  stretcher_.Reset();
  mix_.Stop();
}

template <typename T>
void PitchEngine<T>::Process(const T* const* inputs, T* const* outputs, int n) {
  for (int offset = 0; offset < n; offset += blockSize_)
    ProcessBlock(inputs, outputs, offset, std::min(blockSize_, n - offset));
}

template <typename T>
void PitchEngine<T>::ProcessBlock(const T* const* inputs, T* const* outputs, int offset, int n) {
  const int latency = stretcher_.Latency();
  for (int c = 0; c < channels_; ++c) {
    SampleRing<T>& ring = inputs_[static_cast<size_t>(c)];
    const T* input = inputs != nullptr ? inputs[c] : nullptr;
    if (input != nullptr) {
      ring.Write(input + offset, n);
    } else {
      ring.WriteZeros(n);
    }
    // The input written latency samples before each sample of this block.
    T* dry = dryChannels_[static_cast<size_t>(c)];
    // With latency 100 and n = 64 the distance falls from 164 to 101.
    for (int j = 0; j < n; ++j) dry[j] = ring.Written(latency + n - j);
    outChannels_[static_cast<size_t>(c)] = outputs[c] + offset;
  }
  // By now every channel's input is in its ring and dry buffer, so writing the outputs may
  // overwrite aliased inputs.
  stretcher_.Process(inputs_.data(), outChannels_.data(), n);
  mix_.Apply(dryChannels_.data(), outChannels_.data(), channels_, n);
}

template class PitchEngine<float>;
template class PitchEngine<double>;
