#include "engine/streams/audio_block.h"

#include <cstring>

void ZeroAudioBlock(const AudioBlock& block, std::int32_t first, std::int32_t count) noexcept {
  if (block.data == nullptr || count <= 0) return;
  for (std::int32_t c = 0; c < block.channels; ++c) {
    std::memset(block.Channel(c) + std::size_t(first) * block.bytesPerSample, 0,
                std::size_t(count) * block.bytesPerSample);
  }
}
