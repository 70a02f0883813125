// Date and time texts of the host build: the local time zone of the C
// library, written as ISO dates ("2026-12-15") and 24-hour times with seconds.
#include <time.h>

#include <chrono>

#include <fmt/xchar.h>

#include "core/text/date_time.h"

namespace {

// FILETIME counts from 1601; the C library from 1970.
constexpr FileTime kUnixEpochAsFileTime = 116444736000000000ull;
constexpr FileTime kTicksPerSecond = 10000000;
// FILETIME values from here on cannot be converted (as on Windows).
constexpr FileTime kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;

bool ToLocalTime(FileTime time, tm* local) {
  if (time > kLargestFileTime) return false;
  const auto seconds = static_cast<std::int64_t>(time / kTicksPerSecond) -
                       static_cast<std::int64_t>(kUnixEpochAsFileTime / kTicksPerSecond);
  const auto asTimeT = static_cast<time_t>(seconds);
  return localtime_r(&asTimeT, local) != nullptr;
}

std::wstring TimeText(const tm& local) {
  return fmt::format(L"{:02d}:{:02d}:{:02d}", local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

FileTime CurrentFileTime() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(sinceEpoch);
  return kUnixEpochAsFileTime + static_cast<FileTime>(ticks.count());
}

std::wstring FormatDateTime(FileTime time) {
  tm local{};
  if (!ToLocalTime(time, &local)) return {};
  return fmt::format(L"{:04d}-{:02d}-{:02d} ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         TimeText(local);
}

std::wstring FormatTime(FileTime time) {
  tm local{};
  if (!ToLocalTime(time, &local)) return {};
  return TimeText(local);
}
