#pragma once
// Splits interleaved frames into one run per channel without changing a
// byte: what reading a block position of a sound file whose samples are
// already in the blocks' format comes down to. One pass over the frames
// fills every channel, so the frames are read once, not once per channel.

#include <cstdint>

// The most channels one split fills.
inline constexpr std::int32_t kMaxSplitChannels = 8;

// Copies `frames` frames of `channels` samples of `bytesPerSample` bytes
// (1, 2, 3, 4 or 8) from `source` into `destinations[c]`, channel c's
// samples one after the other; a null destination skips its channel.
// Channels from 1 to kMaxSplitChannels; anything else copies nothing.
// Never allocates or locks.
void SplitFrames(const std::uint8_t* source, std::int32_t channels, std::int32_t bytesPerSample,
                 std::int32_t frames, std::uint8_t* const* destinations) noexcept;
