#pragma once
// The two variable-length integer codings of project file chunks, both most
// significant group first.
//
// Unsigned: 7-bit groups, bit 0x80 on every byte but the last.
// Signed: the first byte holds bit 0x80 (more follow), bit 0x40 (negative)
// and the top 6 bits of the magnitude; every further byte 7 more bits.

#include <cstddef>
#include <cstdint>

// Enough for any 64-bit value in either coding.
inline constexpr std::size_t kMaxVarintBytes = 10;

// Encodes into out (at least kMaxVarintBytes) and returns the byte count.
std::size_t EncodeVarint(std::uint64_t value, std::uint8_t* out) noexcept;
std::size_t EncodeSignedVarint(std::int64_t value, std::uint8_t* out) noexcept;
