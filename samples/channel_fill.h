#pragma once
// Filling blocks' samples out of an interleaved read of a sound file. What a
// fill needs of the file and of each block is copied into plain records, so
// that the cache's worker can fill blocks it reserved without holding the
// cache lock while it copies.

#include <cstdint>
#include <span>

struct CacheFile;
class SampleBlock;

// How a sound file holds its frames.
struct SampleFrameLayout {
  std::int32_t channels = 1;
  std::int32_t bytesPerSample = 0;
  bool bigEndian = false;
  bool unsigned8 = false;

  static SampleFrameLayout Of(const CacheFile& file) noexcept;
  std::int64_t FrameBytes() const noexcept { return std::int64_t(channels) * bytesPerSample; }
};

// One channel run to be filled: the block's samples and what they hold.
struct ChannelFill {
  std::uint8_t* samples = nullptr;
  std::int64_t start = 0;  // frame of the file at samples[0]
  std::int32_t frames = 0;
  std::int32_t format = 0;
  std::int32_t fileChannel = 0;
};

// Copies, for the frames where [first, first + count) and the fill's run
// overlap, the fill's channel out of `buffer` (which starts at frame
// `first`) into its samples, converted into its format (byte order and
// sign of 8-bit samples first).
void Deinterleave(const SampleFrameLayout& layout, const ChannelFill& fill, const std::uint8_t* buffer,
                      std::int64_t first, std::int32_t count) noexcept;

// Gives every fill its part of the buffer's frames [first, first + count), a
// few kilobytes of the buffer at a time, so that each piece is split into
// all channels while the processor still holds it; samples already in the
// fills' format are split in one pass for all channels.
void FillFromFrames(const SampleFrameLayout& layout, std::span<const ChannelFill> fills, const std::uint8_t* buffer,
                    std::int64_t first, std::int32_t count) noexcept;
