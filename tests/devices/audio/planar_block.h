#pragma once
// A planar float32 block with its own samples, as the engine hands devices.

#include <cstdint>
#include <vector>

#include "engine/streams/audio_block.h"

namespace tarvik_test {

struct PlanarFloatBlock {
  PlanarFloatBlock(std::int32_t frames, std::int32_t channels, float value = 0.0f)
      : samples(std::size_t(frames) * std::size_t(channels), value) {
    block.frames = frames;
    block.channels = channels;
    block.format = kFloat32;
    block.bytesPerSample = 4;
    block.channelStride = std::uint32_t(frames) * 4;
    block.data = samples.data();
    block.silent = 0;
  }
  PlanarFloatBlock(const PlanarFloatBlock&) = delete;
  PlanarFloatBlock& operator=(const PlanarFloatBlock&) = delete;

  std::vector<float> samples;
  AudioBlock block;
};

}  // namespace tarvik_test
