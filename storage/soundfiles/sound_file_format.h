#pragma once
// The sample format a sound-file header declares, checked before anything
// uses it, and the layout of the samples in the file.

#include <cstdint>

#include "core/files/file_status.h"

struct SoundFileFormat {
  std::uint32_t layout = 0;       // channel count in the top 8 bits, speaker mask below
  std::int32_t channels = 0;
  std::int32_t bits = 0;           // 8..32 integer, -32 or -64 float
  std::int32_t bytesPerSample = 0; // in the file
  std::int32_t rate = 0;
  std::int64_t FrameBytes() const noexcept { return std::int64_t(channels) * bytesPerSample; }
};

// -988 unless the channels are 1..255, the bytes per sample one of 1, 2, 3,
// 4 or 8, integer bits 1..8 × bytes (and never in 8 bytes), float bits the
// container's own, and the rate above 0.
FileStatus CheckSoundFileFormat(const SoundFileFormat& format) noexcept;

// The bytes a sample of `bits` takes in a file: (bits + 7) / 8 for integer
// formats, 4 or 8 for float.
std::int32_t FileBytesPerSample(std::int32_t bits) noexcept;

// The frames the data holds: the declared count, cut to the bytes from
// `dataStart` to the end of the file.
std::int64_t FramesPresent(std::uint64_t declaredFrames, std::uint64_t dataStart, std::uint64_t fileSize,
                           std::int64_t frameBytes) noexcept;
