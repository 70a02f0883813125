#include "storage/soundfiles/sound_file_format.h"

#include <algorithm>

FileStatus CheckSoundFileFormat(const SoundFileFormat& format) noexcept {
  if (format.channels < 1 || format.channels > 255) return kFileCorrupt;
  if (format.rate <= 0) return kFileCorrupt;
  switch (format.bytesPerSample) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8: break;
    default: return kFileCorrupt;
  }
  if (format.bits < 0)  // float: -32 or -64, the width of its container (read in 64 bits: any int fits)
    return -std::int64_t{format.bits} == 8 * std::int64_t{format.bytesPerSample} ? kFileOk : kFileCorrupt;
  if (format.bytesPerSample == 8) return kFileUnsupported;
  if (format.bits < 1 || format.bits > 8 * format.bytesPerSample) return kFileCorrupt;
  return kFileOk;
}

std::int32_t FileBytesPerSample(std::int32_t bits) noexcept {
  if (bits == -64) return 8;
  if (bits < 0) return 4;
  return static_cast<std::int32_t>((std::int64_t{bits} + 7) / 8);  // no overflow near the int limit
}

std::int64_t FramesPresent(std::uint64_t declaredFrames, std::uint64_t dataStart, std::uint64_t fileSize,
                           std::int64_t frameBytes) noexcept {
  if (frameBytes <= 0 || dataStart >= fileSize) return 0;
  const std::uint64_t present = (fileSize - dataStart) / std::uint64_t(frameBytes);
  return std::int64_t(std::min<std::uint64_t>({declaredFrames, present, std::uint64_t(INT64_MAX)}));
}
