/*
 * Turns values in [-1, 1) into the bytes of an ASIO sample type and back. A table describes the
 * integer types; floats go by type number, and a type known to neither is treated as a
 * little-endian 4-byte float. Both directions order bytes by shifting, so the result does not
 * depend on the machine's byte order.
 */
#include "tests/devices/asio/driver/test_driver_samples.h"

#include <cmath>
#include <cstring>

namespace {

// Integer samples: the value's width, its container's bytes, and whether
// the bytes run most significant first.
struct IntegerType {
  std::int32_t type;
  // May be narrower than the container: type 9 keeps 18 bits in 4 bytes.
  std::int32_t bits;
  std::int32_t bytes;
  bool bigEndian;
};

constexpr IntegerType kIntegerTypes[] = {
    {0, 16, 2, true},   {1, 24, 3, true},   {2, 32, 4, true},   {8, 16, 4, true},   {9, 18, 4, true},
    {10, 20, 4, true},  {11, 24, 4, true},  {16, 16, 2, false}, {17, 24, 3, false}, {18, 32, 4, false},
    {24, 16, 4, false}, {25, 18, 4, false}, {26, 20, 4, false}, {27, 24, 4, false},
};

const IntegerType* IntegerTypeOf(std::int32_t type) {
  for (const auto& t : kIntegerTypes)
    if (t.type == type) return &t;
  return nullptr;
}

bool IsBigEndianFloat(std::int32_t type) { return type == 3 || type == 4; }

void PutBytes(std::uint64_t value, std::int32_t bytes, bool bigEndian, std::uint8_t* out) {
  for (std::int32_t i = 0; i < bytes; ++i) {
    const std::uint8_t b = std::uint8_t(value >> (8 * i));
    // The lowest byte goes last when big-endian: 0x0102 in two bytes is written 01 02, otherwise
    // 02 01.
    out[bigEndian ? bytes - 1 - i : i] = b;
  }
}

std::uint64_t GetBytes(std::int32_t bytes, bool bigEndian, const std::uint8_t* in) {
  std::uint64_t value = 0;
  for (std::int32_t i = 0; i < bytes; ++i) value |= std::uint64_t(in[bigEndian ? bytes - 1 - i : i]) << (8 * i);
  return value;
}

}  // namespace

std::int32_t TestDriverSampleBytes(std::int32_t type) {
  if (const IntegerType* t = IntegerTypeOf(type)) return t->bytes;
  return type == 4 || type == 20 ? 8 : 4;
}

void EncodeTestDriverSample(std::int32_t type, double value, std::uint8_t* out) {
  if (const IntegerType* t = IntegerTypeOf(type)) {
    // Right-justified in the container, sign-extended to its full width.
    const auto v = std::int64_t(std::llround(value * std::ldexp(1.0, t->bits - 1)));
    // -0.5 at 16 bits is -16384, stored in 4 bytes as 0xFFFFC000. A value of 1.0 would give 32768,
    // one past the largest 16-bit sample, hence the open upper end of the range.
    PutBytes(std::uint64_t(v), t->bytes, t->bigEndian, out);
  } else if (type == 4 || type == 20) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    PutBytes(bits, 8, IsBigEndianFloat(type), out);
  } else {
    const float f = float(value);
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutBytes(bits, 4, IsBigEndianFloat(type), out);
  }
}

double DecodeTestDriverSample(std::int32_t type, const std::uint8_t* in) {
  if (const IntegerType* t = IntegerTypeOf(type)) {
    // Undoes the encoding: 0xFFFFC000 at 16 bits shifts left by 48, which drops the container's
    // upper bits, then back to -16384, and over 32768 gives -0.5.
    const std::uint64_t raw = GetBytes(t->bytes, t->bigEndian, in);
    // Sign-extend from the value's own width.
    const std::int64_t v = std::int64_t(raw << (64 - t->bits)) >> (64 - t->bits);
    return double(v) / std::ldexp(1.0, t->bits - 1);
  }
  if (type == 4 || type == 20) {
    const std::uint64_t bits = GetBytes(8, IsBigEndianFloat(type), in);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  const auto bits = std::uint32_t(GetBytes(4, IsBigEndianFloat(type), in));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

