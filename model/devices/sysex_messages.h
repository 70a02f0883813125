#pragma once
// The complete System Exclusive messages in raw bytes (a .syx file): each
// F0 byte starts a message that runs to the next byte of 0x80 or above.
// When that byte is F7 the bytes F0 .. F7 are a message; any other status
// byte drops what came before it, and the search goes on at that byte. A
// message still open at the end of the bytes is dropped.

#include <cstddef>
#include <cstdint>
#include <span>

// The next message at or after `at`, which moves past it; empty (with `at`
// at the end) when no further message is complete.
std::span<const std::uint8_t> NextSysExMessage(std::span<const std::uint8_t> bytes, std::size_t& at);
