/*
 * Feeds test signals to a PitchEngine in host-style blocks, with separate input and output
 * buffers. InitEngine must run before RunEngine. RunEngine does not reset the engine, so a second
 * call on the same engine continues the stream of the first.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "plugins/tolvo/dsp/pitch_engine.h"

// Runs a mono signal through both channels of an engine in blocks of `block`
// samples and answers channel 0 of the output (channel 1 must equal it).
template <typename T>
std::vector<double> RunEngine(PitchEngine<T>& engine, const std::vector<double>& input, int block) {
  const int channels = engine.Channels();
  std::vector<std::vector<T>> in(static_cast<size_t>(channels), std::vector<T>(static_cast<size_t>(block)));
  std::vector<std::vector<T>> out(in);
  std::vector<const T*> inPointers;
  std::vector<T*> outPointers;
  for (int c = 0; c < channels; ++c) {
    inPointers.push_back(in[static_cast<size_t>(c)].data());
    outPointers.push_back(out[static_cast<size_t>(c)].data());
  }
  std::vector<double> result;
  result.reserve(input.size());
  for (size_t start = 0; start < input.size(); start += static_cast<size_t>(block)) {
    // The last block may be shorter: 30000 samples in blocks of 512 end with one of 304, so the
    // result is as long as the input. `block` must be above zero, or `start` would never advance.
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), input.size() - start));
    for (auto& channel : in)
      for (int j = 0; j < n; ++j) channel[static_cast<size_t>(j)] = static_cast<T>(input[start + static_cast<size_t>(j)]);
    engine.Process(inPointers.data(), outPointers.data(), n);
    for (int j = 0; j < n; ++j) result.push_back(static_cast<double>(out[0][static_cast<size_t>(j)]));
  }
  return result;
}

template <typename T>
void InitEngine(PitchEngine<T>& engine, float pitch, float mix, double sampleRate, int block,
                bool offline = false, int channels = 2) {
  engine.Init(channels, {pitch, mix}, offline, block, sampleRate);
  engine.SetParameters({pitch, mix});
}
