#pragma once
// Formatting of short values into caller buffers (setup values such as
// "%08X", list cells).

#include <fmt/printf.h>

#include <cstdint>
#include <cstring>
#include <string>

inline constexpr std::size_t kFormatBuffer64Size = 64;

// printf-style formatting into a 64-byte buffer. Returns the number of
// characters written (without the terminating zero), or -1 when the format
// is bad or the result with its zero would not fit; the buffer then holds an
// empty text.
template <typename... Values>
int FormatToBuffer64(char (&buffer)[kFormatBuffer64Size], const char* format, const Values&... values) {
  buffer[0] = '\0';
  std::string out;
  try {
    // Type-safe printf: a value that does not suit its conversion is
    // formatted by its own type instead of reading garbage.
    out = fmt::sprintf(format, values...);
  } catch (const fmt::format_error&) {
    return -1;
  }
  if (out.size() + 1 > kFormatBuffer64Size) return -1;
  std::memcpy(buffer, out.data(), out.size());
  buffer[out.size()] = '\0';
  return static_cast<int>(out.size());
}

inline constexpr std::size_t kDecimalBufferSize = 12;

// Writes value as decimal digits with a leading '-' for negatives and a
// terminating zero into a buffer of at least 12 characters; returns the
// number of characters without the zero.
int FormatDecimal(std::int32_t value, wchar_t* buffer);
