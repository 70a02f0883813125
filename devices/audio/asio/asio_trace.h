#pragma once
// The trace of ASIO calls in the debug log: one line per call into the
// driver registry or a driver and per driver callback, when the audio
// manager logs calls. Lines are formatted in a buffer of the caller's
// stack: a trace allocates nothing of its own.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

class LogFile;

// One value of a trace line.
class AsioTraceValue {
 public:
  AsioTraceValue(std::int32_t v) noexcept : kind_(Kind::Integer), integer_(v) {}
  AsioTraceValue(std::int64_t v) noexcept : kind_(Kind::Integer), integer_(v) {}
  AsioTraceValue(double v) noexcept : kind_(Kind::Real), real_(v) {}
  AsioTraceValue(const char* v) noexcept : kind_(Kind::Text), text_(v != nullptr ? v : "") {}
  AsioTraceValue(std::string_view v) noexcept : kind_(Kind::Text), text_(v) {}
  AsioTraceValue(const std::string& v) noexcept : kind_(Kind::Text), text_(v) {}
  AsioTraceValue(const void* v) noexcept : kind_(Kind::Pointer), pointer_(v) {}

  // Appends the value's text at `at`, up to `end`; returns the new end.
  char* AppendTo(char* at, char* end) const noexcept;

 private:
  enum class Kind : std::uint8_t { Integer, Real, Text, Pointer };
  Kind kind_;
  std::int64_t integer_ = 0;
  double real_ = 0.0;
  std::string_view text_;
  const void* pointer_ = nullptr;
};

class AsioTrace {
 public:
  AsioTrace() = default;
  explicit AsioTrace(std::shared_ptr<LogFile> log) : log_(std::move(log)) {}

  bool On() const noexcept { return log_ != nullptr; }
  // Writes `format` with each "{}" replaced by the next value: integers in
  // decimal, rates without a fraction when they have none, texts as they
  // are (UTF-8), pointers in hexadecimal.
  void Line(std::string_view format, std::initializer_list<AsioTraceValue> values) const noexcept;

 private:
  std::shared_ptr<LogFile> log_;
};

// The formatted line of Line, into `buffer`; the text's length.
std::size_t FormatAsioTraceLine(char* buffer, std::size_t room, std::string_view format,
                                std::initializer_list<AsioTraceValue> values) noexcept;
