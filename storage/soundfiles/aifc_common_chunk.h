#pragma once
// The "COMM" chunk of the AIFC files the program writes: channels, frames,
// bits and rate (an 80-bit extended value), then the compression type of
// the little-endian samples and its empty name.

#include <array>
#include <cstdint>

#include "storage/soundfiles/sound_file_format.h"

inline constexpr std::uint32_t kAifcCommonBytes = 24;
// The offset of the frame count in the chunk's data.
inline constexpr std::uint32_t kAifcCommonFramesAt = 2;

// Frames beyond 32 bits are stored as the largest count.
std::array<std::uint8_t, kAifcCommonBytes> MakeAifcCommonChunk(const SoundFileFormat& format, std::int64_t frames);
