#pragma once
// Small codings inside stored event records: the kind byte with the low
// flags, the Tempo scale word and the Note velocity byte.

#include <cstdint>

#include "model/events/event.h"

inline std::uint8_t PackKindByte(std::uint8_t kind, std::uint8_t flags) noexcept {
  return static_cast<std::uint8_t>((kind & 0x0F) | ((flags & 0x0F) << 4));  // the selection is not stored
}
inline std::uint8_t KindOfByte(std::uint8_t byte) noexcept { return byte & 0x0F; }
inline std::uint8_t FlagsOfByte(std::uint8_t byte) noexcept { return byte >> 4; }

inline bool IsCurvePoint(std::uint8_t flags) noexcept { return (flags & event_flags::kPointShapeMask) == 2; }

// 0xFFFF for no scale; otherwise the root in bits 12-15, the notes below.
constexpr std::uint16_t kNoScaleWord = 0xFFFF;
inline std::uint16_t PackScaleWord(std::uint8_t root, std::int16_t notes) noexcept {
  if (notes < 0) return kNoScaleWord;
  return static_cast<std::uint16_t>(((root & 0x0F) << 12) | (notes & 0x0FFF));
}

// A Note whose release velocity is the default stores one velocity byte
// with this bit set.
constexpr std::uint8_t kDefaultReleaseVelocity = 64;
constexpr std::uint8_t kDefaultReleaseBit = 0x80;
