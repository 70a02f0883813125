#pragma once
// The sample formats of blocks, device buffers and sound files.

#include <cstdint>

enum SampleFormat : std::int32_t {
  kFloat32 = 0,
  kFloat64 = 1,
  kInt8 = 2,
  kInt16 = 3,
  kInt24 = 4,  // three bytes, little-endian, two's complement
  kInt32 = 5,
};

constexpr std::int32_t kSampleFormatCount = 6;

// Bytes per sample of each format, indexed by SampleFormat.
inline constexpr std::int32_t kBytesPerSample[kSampleFormatCount] = {4, 8, 1, 2, 3, 4};

constexpr std::int32_t BytesPerSample(std::int32_t format) noexcept {
  return format >= 0 && format < kSampleFormatCount ? kBytesPerSample[format] : 0;
}

constexpr bool IsFloatFormat(std::int32_t format) noexcept {
  return format == kFloat32 || format == kFloat64;
}

// The bit width of an integer format's container (0 for the float formats).
constexpr std::int32_t ContainerBits(std::int32_t format) noexcept {
  return IsFloatFormat(format) ? 0 : 8 * BytesPerSample(format);
}

// Index of a (source, destination) pair in a 36-entry table.
constexpr std::int32_t FormatPairIndex(std::int32_t source, std::int32_t destination) noexcept {
  return source * kSampleFormatCount + destination;
}
