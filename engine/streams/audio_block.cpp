#include "engine/streams/audio_block.h"

#include <algorithm>
#include <cstring>

void ZeroAudioBlock(const AudioBlock& block, std::int32_t first, std::int32_t count) noexcept {
  if (block.data == nullptr || count <= 0) return;
  for (std::int32_t c = 0; c < block.channels; ++c) {
    std::memset(block.Channel(c) + std::size_t(first) * block.bytesPerSample, 0,
                std::size_t(count) * block.bytesPerSample);
  }
}

void ZeroAudioChannels(const AudioBlock& block, std::int32_t firstChannel, std::int32_t endChannel) noexcept {
  if (block.data == nullptr || block.frames <= 0) return;
  const std::size_t bytes = std::size_t(block.frames) * block.bytesPerSample;
  for (std::int32_t c = std::max(firstChannel, 0); c < std::min(endChannel, block.channels); ++c)
    std::memset(block.Channel(c), 0, bytes);
}

namespace {

// x + 0 is x for every x but -0, whose sum with +0 is +0.
template <class Sample>
void AddPositiveZero(std::uint8_t* channel, std::int32_t frames) noexcept {
  auto* samples = reinterpret_cast<Sample*>(channel);
  for (std::int32_t i = 0; i < frames; ++i) samples[i] += Sample(0);
}

}  // namespace

void MakeZerosPositive(const AudioBlock& block) noexcept {
  if (block.data == nullptr || block.silent != 0 || block.frames <= 0) return;
  for (std::int32_t c = 0; c < block.channels; ++c) {
    if (block.format == kFloat32)
      AddPositiveZero<float>(block.Channel(c), block.frames);
    else if (block.format == kFloat64)
      AddPositiveZero<double>(block.Channel(c), block.frames);
  }
}
