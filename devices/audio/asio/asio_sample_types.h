#pragma once
// How each ASIO sample type is read and written: the sample format the
// device reports for it, its bit depth, the format its samples convert as,
// its size, and the byte swap and shift that turn a driver buffer of the
// type into that format in place (and back).

#include <cstdint>

struct AsioSampleLayout {
  std::int32_t type = 0;           // AsioSampleType
  std::int32_t format = 0;         // the SampleFormat the device reports
  std::int32_t bits = 0;           // negative: floating point
  std::int32_t convertFormat = 0;  // the SampleFormat the samples convert as
  std::int32_t bytes = 0;          // bytes per sample in the driver's buffer
  bool bigEndian = false;          // bytes reversed against the convert format
  std::int32_t shift = 0;          // left-justified in 32 bits after this left shift
};

// The layout of a listed type, or null: channels of other types are neither
// read nor written.
const AsioSampleLayout* AsioSampleLayoutOf(std::int32_t type) noexcept;
// The reported format and bits of a type (int16 and 0 for unlisted ones).
std::int32_t AsioSampleFormatOf(std::int32_t type) noexcept;
std::int32_t AsioSampleBitsOf(std::int32_t type) noexcept;
// Bytes per sample of a type, 0 for unlisted ones.
std::int32_t AsioSampleBytesOf(std::int32_t type) noexcept;

// In place, `frames` samples of a driver buffer: the input turned into the
// convert format (bytes swapped, then shifted left), and the converted
// output turned into the driver's type (shifted right keeping the sign,
// then swapped).
void PrepareAsioInput(const AsioSampleLayout& layout, void* samples, std::int32_t frames) noexcept;
void FinishAsioOutput(const AsioSampleLayout& layout, void* samples, std::int32_t frames) noexcept;
