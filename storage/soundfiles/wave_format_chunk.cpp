/*
 * Converts between the bytes of a WAVE format chunk and a SoundFileFormat. Reading checks the size
 * before it touches each fixed offset and fills a local result, which reaches the caller only
 * after CheckSoundFileFormat accepts it, so a failed read leaves *format as it was. In both
 * directions a negative bit count stands for float samples.
 */
#include "storage/soundfiles/wave_format_chunk.h"

#include <bit>
#include <cstring>

#include "model/devices/channel_layout.h"
#include "storage/soundfiles/byte_fields.h"

namespace {

constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// The sub-format GUIDs of the extensible form share all bytes but the first.
constexpr std::uint8_t kSubFormatTail[15] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Clears mask bits from bit 23 down until no more are set than there are
// channels.
std::uint32_t FitMask(std::uint32_t mask, std::int32_t channels) {
  // With mask 0x3F and 2 channels, bits 5, 4, 3 and 2 go and 0x3 remains. A mask with fewer bits
  // than channels is left as it is.
  for (int bit = 23; bit >= 0 && std::popcount(mask) > channels; --bit) mask &= ~(1u << bit);
  return mask;
}

}  // namespace

FileStatus ReadWaveFormatChunk(const std::uint8_t* data, std::uint32_t size, SoundFileFormat* format) {
  using namespace byte_fields;
  // The fields up to the block align end at byte 14; the bit depth behind them is checked for per
  // tag.
  if (size < 14) return kFileCorrupt;
  const std::uint16_t tag = Le16(data);
  const std::int32_t channels = Le16(data + 2);
  const std::uint32_t rate = Le32(data + 4);
  const std::int32_t blockAlign = Le16(data + 12);
  // A channel count of 0 would reach the divisions below.
  if (channels == 0) return kFileCorrupt;
  SoundFileFormat f;
  f.channels = channels;
  // A rate beyond the signed range becomes 0 instead of wrapping to a negative number.
  f.rate = rate > 0x7FFFFFFF ? 0 : std::int32_t(rate);
  f.layout = channel_layout::LayoutForChannels(channels);
  switch (tag) {
    case kTagPcm:
    case kTagFloat: {
      if (size < 16 || (tag == kTagFloat && size == 17)) return kFileCorrupt;
      if (blockAlign % channels != 0) return kFileCorrupt;
      // The sample width comes from the block align, not from the bit depth: 6 bytes for 2
      // channels give 3 bytes per sample, even if only 20 bits are declared.
      f.bytesPerSample = blockAlign / channels;
      const std::int32_t bits = Le16(data + 14);
      if (tag == kTagFloat && bits != 32 && bits != 64) return kFileUnsupported;
      f.bits = tag == kTagFloat ? -bits : bits;
      break;
    }
    case kTagExtensible: {
      // The 22 extension bytes start at offset 18, which makes 40 in all.
      if (size < 40 || Le16(data + 16) < 22) return kFileCorrupt;
      const std::int32_t bits = Le16(data + 14);
      if (bits % 8 != 0 || std::int64_t(blockAlign) != std::int64_t(channels) * (bits / 8)) return kFileCorrupt;
      f.bytesPerSample = bits / 8;
      if (std::memcmp(data + 25, kSubFormatTail, sizeof kSubFormatTail) != 0) return kFileUnsupported;
      if (data[24] == kTagPcm) {
        // Here the depth is the valid bits, which may be fewer than the container bits at offset
        // 14, such as 24 in 32.
        f.bits = Le16(data + 18);
      } else if (data[24] == kTagFloat) {
        if (bits != 32 && bits != 64) return kFileUnsupported;
        f.bits = -bits;
      } else {
        return kFileUnsupported;
      }
      // The layout holds the speaker mask in the low 24 bits and the channel count above it: 6
      // channels with mask 0x3F give 0x0600003F.
      f.layout = FitMask(Le32(data + 20) & 0xFFFFFF, channels) | std::uint32_t(channels) << 24;
      break;
    }
    default: return kFileUnsupported;
  }
  if (FileStatus status = CheckSoundFileFormat(f); !Succeeded(status)) return status;
  *format = f;
  return kFileOk;
}

std::vector<std::uint8_t> MakeWaveFormatChunk(const SoundFileFormat& format) {
  using byte_fields::Store;
  const bool plain = format.layout == channel_layout::kMono || format.layout == channel_layout::kStereo;
  const bool isFloat = format.bits < 0;
  // In the 18-byte form the last two bytes stay zero, which is an extension size of 0.
  const std::size_t size = !plain ? 40 : isFloat ? 18 : 16;
  std::vector<std::uint8_t> chunk(size, 0);
  const std::uint32_t blockAlign = std::uint32_t(format.channels * format.bytesPerSample);
  const std::uint16_t tag = !plain ? kTagExtensible : isFloat ? kTagFloat : kTagPcm;
  Store(tag, &chunk[0], 2, false);
  Store(std::uint32_t(format.channels), &chunk[2], 2, false);
  Store(std::uint32_t(format.rate), &chunk[4], 4, false);
  // Bytes per second, multiplied in 64 bits: 48000 Hz with a block align of 4 gives 192000.
  Store(std::uint64_t(std::uint32_t(format.rate)) * blockAlign, &chunk[8], 4, false);
  Store(blockAlign, &chunk[12], 2, false);
  const std::uint32_t validBits = std::uint32_t(isFloat ? -format.bits : format.bits);
  // The extensible form puts the container width here and the valid bits at offset 18; the plain
  // forms have room for the valid bits alone.
  Store(plain ? validBits : std::uint32_t(format.bytesPerSample * 8), &chunk[14], 2, false);
  if (!plain) {
    Store(22, &chunk[16], 2, false);
    Store(validBits, &chunk[18], 2, false);
    Store(channel_layout::SpeakerMask(format.layout), &chunk[20], 4, false);
    chunk[24] = isFloat ? kTagFloat : kTagPcm;
    std::memcpy(&chunk[25], kSubFormatTail, sizeof kSubFormatTail);
  }
  return chunk;
}
