/*
 * Builds the chunk data at fixed offsets, taking negative bits as float samples: -32 is stored as
 * size 32 with type "23lf".
 */
#include "storage/soundfiles/aifc_common_chunk.h"

#include <algorithm>
#include <cstring>

#include "storage/soundfiles/byte_fields.h"
#include "storage/soundfiles/extended_rate.h"

namespace {

const char* CompressionOf(std::int32_t bits) { return bits == -64 ? "46lf" : bits < 0 ? "23lf" : "sowt"; }

}  // namespace

std::array<std::uint8_t, kAifcCommonBytes> MakeAifcCommonChunk(const SoundFileFormat& format, std::int64_t frames) {
  std::array<std::uint8_t, kAifcCommonBytes> common{};
  byte_fields::Store(std::uint32_t(format.channels), common.data(), 2, true);
  byte_fields::Store(std::uint32_t(std::clamp<std::int64_t>(frames, 0, 0xFFFFFFFF)), common.data() + kAifcCommonFramesAt,
                     4, true);
  byte_fields::Store(std::uint32_t(format.bits < 0 ? -format.bits : format.bits), common.data() + 6, 2, true);
  DoubleToExtended(double(format.rate), common.data() + 8);
  // The 10-byte rate at offset 8 ends here. Bytes 22 and 23 keep their initial zeros and form the
  // empty name.
  std::memcpy(common.data() + 18, CompressionOf(format.bits), 4);
  return common;
}
