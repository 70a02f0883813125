/*
 * Builds a trace line on the stack by walking a format string and replacing its placeholders with
 * typed values, then hands the finished text to the log file. Without a log the call returns
 * before any formatting.
 */
#include "devices/audio/asio/asio_trace.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/log/log_file.h"

namespace {

constexpr std::size_t kTraceLineRoom = 640;

// Text that is too long is cut at the end of the buffer. The cut counts bytes, so it can fall
// inside a UTF-8 character.
char* AppendText(char* at, char* end, std::string_view text) noexcept {
  const std::size_t n = std::min<std::size_t>(text.size(), std::size_t(end - at));
  std::memcpy(at, text.data(), n);
  return at + n;
}

}  // namespace

char* AsioTraceValue::AppendTo(char* at, char* end) const noexcept {
  switch (kind_) {
    case Kind::Integer:
      return std::to_chars(at, end, integer_).ptr;
    case Kind::Real:
      // Whole numbers print as integers, so 44100.0 gives 44100 and 0.5 stays 0.5. The limit lies
      // below 2^53, where doubles hold integers exactly and the cast cannot overflow; infinities
      // and NaN take the general path.
      if (std::isfinite(real_) && real_ == std::floor(real_) && std::fabs(real_) < 9.0e15)
        return std::to_chars(at, end, std::int64_t(real_)).ptr;
      return std::to_chars(at, end, real_).ptr;
    case Kind::Text:
      return AppendText(at, end, text_);
    case Kind::Pointer:
      at = AppendText(at, end, "0x");
      return std::to_chars(at, end, std::uintptr_t(pointer_), 16).ptr;
  }
  return at;
}

std::size_t FormatAsioTraceLine(char* buffer, std::size_t room, std::string_view format,
                                std::initializer_list<AsioTraceValue> values) noexcept {
  char* at = buffer;
  char* const end = buffer + room;
  const AsioTraceValue* next = values.begin();
  for (std::size_t i = 0; i < format.size() && at < end;) {
    // Once the values run out, further placeholders are copied as they stand; surplus values are
    // ignored.
    if (format.compare(i, 2, "{}") == 0 && next != values.end()) {
      // to_chars leaves `at` in place when the value does not fit.
      at = (next++)->AppendTo(at, end);
      i += 2;
    } else {
      *at++ = format[i++];
    }
  }
  return std::size_t(at - buffer);
}

void AsioTrace::Line(std::string_view format, std::initializer_list<AsioTraceValue> values) const noexcept {
  if (log_ == nullptr) return;
  char buffer[kTraceLineRoom];
  const std::size_t length = FormatAsioTraceLine(buffer, sizeof buffer, format, values);
  // The buffer has no terminating zero, so the length must go along.
  log_->WriteLine(std::string_view(buffer, length));
}
