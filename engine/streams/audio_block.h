#pragma once
// One block of planar samples: the unit that nodes, devices and kernels
// exchange.

#include <cstdint>

#include "engine/kernels/sample_format.h"

struct AudioBlock {
  std::int64_t position = -1;  // stream frame of the first sample; -1 before rendering
  std::int32_t frames = 0;
  void* data = nullptr;        // first sample of channel 0
  std::uint8_t silent = 1;     // the data holds no valid samples and counts as zero
  std::int32_t channels = 0;
  std::int32_t format = kFloat32;
  std::uint32_t bytesPerSample = 4;
  std::uint32_t channelStride = 0;  // bytes between the first samples of channels

  std::uint8_t* Channel(std::int32_t channel) const noexcept {
    return static_cast<std::uint8_t*>(data) + std::size_t(channel) * channelStride;
  }
};

// Zeroes frames [first, first + count) of every channel.
void ZeroAudioBlock(const AudioBlock& block, std::int32_t first, std::int32_t count) noexcept;
// Zeroes every frame of channels [firstChannel, endChannel) that the block has.
void ZeroAudioChannels(const AudioBlock& block, std::int32_t firstChannel, std::int32_t endChannel) noexcept;
// Turns every negative zero of a floating-point block into a positive one
// (other samples stay as they are): where sums of silence meet, the order
// of the additions decides the sign of zero.
void MakeZerosPositive(const AudioBlock& block) noexcept;
