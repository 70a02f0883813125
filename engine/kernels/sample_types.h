#pragma once
// One tiny type per sample format: how a sample is loaded from and stored to
// its bytes, and the conversion rules between any two formats. The scalar
// kernels are built from these; the vector kernels must match them bit for
// bit.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/kernels/sample_format.h"

namespace sample_types {

template <std::int32_t Format, class T>
struct FloatSample {
  static constexpr std::int32_t kFormat = Format;
  static constexpr std::int32_t kBytes = sizeof(T);
  using Value = T;
  static Value Load(const std::uint8_t* p) noexcept {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
  }
  static void Store(std::uint8_t* p, Value v) noexcept { std::memcpy(p, &v, sizeof(T)); }
};

struct Float32 : FloatSample<kFloat32, float> {};
struct Float64 : FloatSample<kFloat64, double> {};

// Integer formats hold their value in an int32; kBits is the container width.
template <std::int32_t Format, std::int32_t Bits>
struct IntegerSample {
  static constexpr std::int32_t kFormat = Format;
  static constexpr std::int32_t kBytes = Bits / 8;
  static constexpr std::int32_t kBits = Bits;
  static constexpr std::int32_t kMax = static_cast<std::int32_t>((std::int64_t{1} << (Bits - 1)) - 1);
  static constexpr std::int32_t kMin = -kMax - 1;
  using Value = std::int32_t;
};

struct Int8 : IntegerSample<kInt8, 8> {
  static Value Load(const std::uint8_t* p) noexcept { return static_cast<std::int8_t>(p[0]); }
  static void Store(std::uint8_t* p, Value v) noexcept { p[0] = static_cast<std::uint8_t>(v); }
};

struct Int16 : IntegerSample<kInt16, 16> {
  static Value Load(const std::uint8_t* p) noexcept {
    std::int16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  static void Store(std::uint8_t* p, Value v) noexcept {
    const auto s = static_cast<std::int16_t>(v);
    std::memcpy(p, &s, 2);
  }
};

struct Int24 : IntegerSample<kInt24, 24> {
  static Value Load(const std::uint8_t* p) noexcept {
    const std::uint32_t u = std::uint32_t{p[0]} << 8 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 24;
    return static_cast<std::int32_t>(u) >> 8;
  }
  static void Store(std::uint8_t* p, Value v) noexcept {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u >> 16);
  }
};

struct Int32 : IntegerSample<kInt32, 32> {
  static Value Load(const std::uint8_t* p) noexcept {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  static void Store(std::uint8_t* p, Value v) noexcept { std::memcpy(p, &v, 4); }
};

template <class T>
inline constexpr bool kIsFloat = std::is_floating_point_v<typename T::Value>;

// The type of a SampleFormat index.
template <std::int32_t Format>
struct TypeOf;
template <> struct TypeOf<kFloat32> { using Type = Float32; };
template <> struct TypeOf<kFloat64> { using Type = Float64; };
template <> struct TypeOf<kInt8> { using Type = Int8; };
template <> struct TypeOf<kInt16> { using Type = Int16; };
template <> struct TypeOf<kInt24> { using Type = Int24; };
template <> struct TypeOf<kInt32> { using Type = Int32; };
template <std::int32_t Format>
using Of = typename TypeOf<Format>::Type;

// 2^exponent as a constant of the given floating type.
template <class F>
constexpr F PowerOfTwo(int exponent) noexcept {
  F v = 1;
  for (; exponent > 0; --exponent) v *= 2;
  for (; exponent < 0; ++exponent) v /= 2;
  return v;
}

// The nearest integer to y, ties to even, for |y| <= 2^31: adding 1.5 × 2^52
// leaves the rounded value in the low bits of the double.
inline std::int32_t RoundHalfEven(double y) noexcept {
  const double shifted = y + 6755399441055744.0;
  std::uint64_t bits;
  std::memcpy(&bits, &shifted, 8);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// A float value into an integer format of Bits bits: below -1 gives the
// minimum, above (2^(Bits-1) - 1) / 2^(Bits-1) the maximum, otherwise the
// nearest integer (ties to even). NaN gives 0.
template <class D>
inline std::int32_t FloatToInteger(double x) noexcept {
  constexpr double kScale = PowerOfTwo<double>(D::kBits - 1);
  constexpr double kUpper = static_cast<double>(D::kMax) / kScale;
  if (x < -1.0) return D::kMin;
  if (x > kUpper) return D::kMax;
  if (x != x) return 0;
  return RoundHalfEven(x * kScale);
}

// The conversion of one sample value from S to D.
template <class S, class D>
inline typename D::Value Convert(typename S::Value s) noexcept {
  if constexpr (kIsFloat<S> && kIsFloat<D>) {
    return static_cast<typename D::Value>(s);
  } else if constexpr (kIsFloat<D>) {
    using F = typename D::Value;
    return static_cast<F>(s) * PowerOfTwo<F>(1 - S::kBits);
  } else if constexpr (kIsFloat<S>) {
    return FloatToInteger<D>(static_cast<double>(s));
  } else if constexpr (D::kBits >= S::kBits) {
    // Widening: into the top bits.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(s) << (D::kBits - S::kBits));
  } else {
    // Narrowing: the top bits, truncated.
    return s >> (S::kBits - D::kBits);
  }
}

// An integer sample shifted to the width of integer format D (as Convert,
// but in 64 bits so that sums can be formed without overflow).
template <class S, class D>
inline std::int64_t ShiftToWidth(std::int32_t s) noexcept {
  if constexpr (D::kBits >= S::kBits) {
    return std::int64_t{s} * (std::int64_t{1} << (D::kBits - S::kBits));
  } else {
    return s >> (S::kBits - D::kBits);
  }
}

// Clamps a sum into the range of integer format D.
template <class D>
inline std::int32_t Saturate(std::int64_t v) noexcept {
  return v < D::kMin ? D::kMin : (v > D::kMax ? D::kMax : static_cast<std::int32_t>(v));
}

// Truncates a sum toward zero and clamps it into the range of D (NaN keeps
// the old value).
template <class D>
inline std::int32_t SaturateTruncate(double v, std::int32_t old) noexcept {
  if (v >= static_cast<double>(D::kMax)) return D::kMax;
  if (v <= static_cast<double>(D::kMin)) return D::kMin;
  if (v != v) return old;
  return static_cast<std::int32_t>(v);
}

}  // namespace sample_types
