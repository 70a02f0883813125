#include "devices/audio/wave_format_search.h"

#include "engine/kernels/sample_format.h"

WaveFormat FreshWaveFormat(std::int32_t channels, std::int32_t rate) noexcept {
  WaveFormat f;
  f.channels = std::uint16_t(channels);
  f.rate = std::uint32_t(rate);
  return f;
}

namespace {

void SetIntegerSize(WaveFormat& f, std::uint16_t bits) noexcept {
  f.bits = bits;
  f.validBits = bits;
  f.blockAlign = std::uint16_t(bits / 8 * f.channels);
}

}  // namespace

bool NextWaveFormat(WaveFormat& f) noexcept {
  if (f.tag == kWaveFormatNone) {
    f.tag = kWaveFormatExtensible;
    f.extraSize = 22;
    f.channelMask = 0;
    SetIntegerSize(f, 32);
  } else if (f.tag == kWaveFormatExtensible && f.bits == 32) {
    SetIntegerSize(f, 24);
  } else if (f.tag == kWaveFormatExtensible && f.bits == 24) {
    SetIntegerSize(f, 16);
  } else if (f.tag == kWaveFormatExtensible && f.bits == 16) {
    f.tag = kWaveFormatPcm;
    f.extraSize = 0;
    SetIntegerSize(f, 16);
    f.validBits = 0;  // plain PCM has no valid-bits field
  } else {
    return false;
  }
  f.bytesPerSecond = f.rate * f.blockAlign;
  return true;
}

std::int32_t SampleFormatForBits(std::int32_t bits) noexcept {
  // 24-bit devices take packed three-byte samples: sizing or converting
  // them as two- or four-byte ones would garble the sound.
  return bits == 32 ? kInt32 : bits == 24 ? kInt24 : kInt16;
}
