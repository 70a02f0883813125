#pragma once
#include <cstdint>

enum class EventKind : std::uint8_t {
  Tempo = 0,
  Point = 1,
  Param = 2,
  SysEx = 3,
  Marker = 8,
  Note = 9,
  Seq = 10,
  Sound = 11,
};

// A kind has a length exactly when bit 3 of its value is set.
constexpr bool IsRangedKind(std::uint8_t kind) noexcept { return (kind & 0x08) != 0; }
constexpr bool IsRangedKind(EventKind kind) noexcept { return IsRangedKind(static_cast<std::uint8_t>(kind)); }

// "Tempo", "Point", ... or "Unknown".
const wchar_t* EventKindName(std::uint8_t kind) noexcept;
