#pragma once
// Small nodes and blocks for the stream tests.

#include <cstring>
#include <vector>

#include "engine/streams/stream_buffer.h"

// A planar float32 block over owned memory.
struct FloatBlock {
  std::vector<float> samples;
  AudioBlock block;

  FloatBlock(std::int32_t channels, std::int32_t frames, std::int64_t position = 0)
      : samples(std::size_t(channels * frames)) {
    block.position = position;
    block.frames = frames;
    block.data = samples.data();
    block.silent = 1;
    block.channels = channels;
    block.format = kFloat32;
    block.bytesPerSample = 4;
    block.channelStride = static_cast<std::uint32_t>(4 * frames);
  }
  float At(std::int32_t channel, std::int32_t frame) const {
    return samples[std::size_t(channel * block.frames + frame)];
  }
};

// Mixes planar float samples (`frames` to a channel, one channel after
// another) into the request's destination, as a node's own block would be.
inline void MixPlanarFloats(const PullRequest& request, const float* samples, std::int32_t frames) noexcept {
  KernelArgs args;
  args.frames = frames;
  args.source = samples;
  args.sourceFormat = kFloat32;
  args.sourceStride = static_cast<std::uint32_t>(4 * frames);
  StreamBuffer::Mix(args, 0, request, nullptr, nullptr);
}

// A source that writes frame position + 1 (+ 1000 × channel) into whatever
// pulls it, optionally answering "not ready" a number of times first.
class CountingSource : public StreamBuffer {
 public:
  explicit CountingSource(ChannelLayout layout) : StreamBuffer(kFloat32, layout) {}

  void BeginCycle(const CycleStart& cycle) noexcept override {
    // Counts the cycles that really begin here (drain, edges reset).
    if (cycle.cycleCounter != lastCounter) ++begins;
    lastCounter = cycle.cycleCounter;
    StreamBuffer::BeginCycle(cycle);
  }
  bool Process(const PullRequest& request) noexcept override {
    ++pulls;
    if (notReady > 0) {
      --notReady;
      return false;
    }
    const AudioBlock& d = *request.destination;
    values.resize(std::size_t(Channels() * d.frames));
    for (std::int32_t c = 0; c < Channels(); ++c) {
      for (std::int32_t j = 0; j < d.frames; ++j) {
        values[std::size_t(c * d.frames + j)] = static_cast<float>(d.position + j + 1 + 1000 * c);
      }
    }
    MixPlanarFloats(request, values.data() + request.sourceFirstChannel * d.frames, d.frames);
    return true;
  }

  int begins = 0;
  std::uint32_t lastCounter = 0;
  int pulls = 0;
  int notReady = 0;
  std::vector<float> values;
};

inline StreamBufferSettings BlockSettings(std::int32_t blockSize, std::int32_t delay = 0, float centreGain = 1.0f) {
  StreamBufferSettings s;
  s.blockSize = blockSize;
  s.delay = delay;
  s.panLawCentreGain = centreGain;
  return s;
}
