#include <ctime>

#include "core/files/file_handle.h"

bool FormatLocalFileTime(std::uint64_t fileTime, std::wstring* text) {
  text->clear();
  constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600ull;
  const std::uint64_t seconds = fileTime / 10000000ull;
  if (seconds < kSecondsFrom1601To1970) return false;
  const std::time_t unixTime = static_cast<std::time_t>(seconds - kSecondsFrom1601To1970);
  std::tm local{};
  if (localtime_r(&unixTime, &local) == nullptr) return false;
  wchar_t buffer[256];
  const std::size_t length = std::wcsftime(buffer, 256, L"%x %H:%M", &local);
  if (length == 0) return false;
  text->assign(buffer, length);
  return true;
}
