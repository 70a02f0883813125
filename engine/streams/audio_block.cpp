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
