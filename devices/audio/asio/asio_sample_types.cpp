/*
 * Describes driver sample types in one table and converts driver buffers in place according to a
 * row of it. The lookups scan the table by type and fall back to fixed answers when there is no
 * row. Input is swapped and then shifted up, output is shifted down and then swapped, so the two
 * conversions mirror each other. Nothing is allocated or locked here.
 */
#include "devices/audio/asio/asio_sample_types.h"

#include <cstring>

#include "devices/audio/asio/asio_driver_interface.h"
#include "engine/kernels/sample_format.h"

namespace {

// In the rows with a shift, the shift is 32 minus the valid bits: 18 bits give 14, 20 give 12.
// Such samples convert as full 32-bit integers, while the reported format and bits still describe
// the narrower sample.
constexpr AsioSampleLayout kLayouts[] = {
    {kAsioInt16Msb, kInt16, 16, kInt16, 2, true, 0},
    {kAsioInt24Msb, kInt32, 24, kInt24, 3, true, 0},
    {kAsioInt32Msb, kInt32, 32, kInt32, 4, true, 0},
    {kAsioFloat32Msb, kFloat32, -32, kFloat32, 4, true, 0},
    {kAsioFloat64Msb, kFloat64, -64, kFloat64, 8, true, 0},
    {kAsioInt32Msb16, kInt16, 16, kInt32, 4, true, 16},
    {kAsioInt32Msb18, kInt32, 18, kInt32, 4, true, 14},
    {kAsioInt32Msb20, kInt32, 20, kInt32, 4, true, 12},
    {kAsioInt32Msb24, kInt32, 24, kInt32, 4, true, 8},
    {kAsioInt16Lsb, kInt16, 16, kInt16, 2, false, 0},
    {kAsioInt24Lsb, kInt32, 24, kInt24, 3, false, 0},
    {kAsioInt32Lsb, kInt32, 32, kInt32, 4, false, 0},
    {kAsioFloat32Lsb, kFloat32, -32, kFloat32, 4, false, 0},
    {kAsioFloat64Lsb, kFloat64, -64, kFloat64, 8, false, 0},
    {kAsioInt32Lsb16, kInt16, 16, kInt32, 4, false, 16},
    {kAsioInt32Lsb18, kInt32, 18, kInt32, 4, false, 14},
    {kAsioInt32Lsb20, kInt32, 20, kInt32, 4, false, 12},
    {kAsioInt32Lsb24, kInt32, 24, kInt32, 4, false, 8},
};

// Copying through a local word keeps the access valid for buffers that are not aligned to the word
// size.
template <class Word, Word (*Swap)(Word)>
void SwapWords(std::uint8_t* p, std::int32_t frames) noexcept {
  for (std::int32_t i = 0; i < frames; ++i, p += sizeof(Word)) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    w = Swap(w);
    std::memcpy(p, &w, sizeof w);
  }
}

std::uint16_t Swap16(std::uint16_t w) { return __builtin_bswap16(w); }
std::uint32_t Swap32(std::uint32_t w) { return __builtin_bswap32(w); }
std::uint64_t Swap64(std::uint64_t w) { return __builtin_bswap64(w); }

void SwapSamples(std::int32_t bytes, std::uint8_t* p, std::int32_t frames) noexcept {
  switch (bytes) {
    case 2:
      SwapWords<std::uint16_t, &Swap16>(p, frames);
      break;
    case 3:
      // No integer type has three bytes, so the outer two trade places and the middle one stays.
      for (std::int32_t i = 0; i < frames; ++i, p += 3) {
        const std::uint8_t first = p[0];
        p[0] = p[2];
        p[2] = first;
      }
      break;
    case 4:
      SwapWords<std::uint32_t, &Swap32>(p, frames);
      break;
    case 8:
      SwapWords<std::uint64_t, &Swap64>(p, frames);
      break;
    default:
      break;
  }
}

// Steps four bytes per sample, which holds because each table row with a shift has 4-byte samples.
void ShiftSamples(std::int32_t shift, bool left, std::uint8_t* p, std::int32_t frames) noexcept {
  for (std::int32_t i = 0; i < frames; ++i, p += 4) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    // The left shift goes through unsigned because shifting a negative signed value left is
    // undefined before C++20. The right shift copies the sign down: with a shift of 8, 0xFFFFFF00
    // becomes -1 again.
    v = left ? std::int32_t(std::uint32_t(v) << shift) : v >> shift;
    std::memcpy(p, &v, 4);
  }
}

}  // namespace

const AsioSampleLayout* AsioSampleLayoutOf(std::int32_t type) noexcept {
  for (const AsioSampleLayout& layout : kLayouts)
    if (layout.type == type) return &layout;
  return nullptr;
}

std::int32_t AsioSampleFormatOf(std::int32_t type) noexcept {
  const AsioSampleLayout* layout = AsioSampleLayoutOf(type);
  return layout != nullptr ? layout->format : kInt16;
}

std::int32_t AsioSampleBitsOf(std::int32_t type) noexcept {
  const AsioSampleLayout* layout = AsioSampleLayoutOf(type);
  return layout != nullptr ? layout->bits : 0;
}

std::int32_t AsioSampleBytesOf(std::int32_t type) noexcept {
  const AsioSampleLayout* layout = AsioSampleLayoutOf(type);
  return layout != nullptr ? layout->bytes : 0;
}

void PrepareAsioInput(const AsioSampleLayout& layout, void* samples, std::int32_t frames) noexcept {
  auto* p = static_cast<std::uint8_t*>(samples);
  if (p == nullptr || frames <= 0) return;
  if (layout.bigEndian) SwapSamples(layout.bytes, p, frames);
  // The shift works on the value in native order, so the swap has to come first. A 24-bit
  // 0x00123456 becomes 0x12345600.
  if (layout.shift > 0) ShiftSamples(layout.shift, true, p, frames);
}

void FinishAsioOutput(const AsioSampleLayout& layout, void* samples, std::int32_t frames) noexcept {
  auto* p = static_cast<std::uint8_t*>(samples);
  if (p == nullptr || frames <= 0) return;
  // Shifting after the swap would move bits across reversed bytes. For a shift of 8, 0x12345678
  // first becomes 0x00123456, losing its low byte, and only then are its bytes reversed.
  if (layout.shift > 0) ShiftSamples(layout.shift, false, p, frames);
  if (layout.bigEndian) SwapSamples(layout.bytes, p, frames);
}
