// Date and time texts through the locale functions of the system, so that
// they read the way the user has set up Windows.
#include <windows.h>

#include "core/text/date_time.h"

namespace {

bool ToLocalSystemTime(FileTime time, SYSTEMTIME* local) {
  FILETIME utc;
  utc.dwLowDateTime = static_cast<DWORD>(time);
  utc.dwHighDateTime = static_cast<DWORD>(time >> 32);
  SYSTEMTIME universal;
  if (!FileTimeToSystemTime(&utc, &universal)) return false;
  return SystemTimeToTzSpecificLocalTime(nullptr, &universal, local) != FALSE;
}

std::wstring DateText(const SYSTEMTIME& local) {
  wchar_t buffer[128];
  const int length = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, buffer, 128);
  return length > 1 ? std::wstring(buffer, length - 1) : std::wstring();
}

std::wstring TimeText(const SYSTEMTIME& local) {
  wchar_t buffer[128];
  const int length = GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &local, nullptr, buffer, 128);
  return length > 1 ? std::wstring(buffer, length - 1) : std::wstring();
}

}  // namespace

FileTime CurrentFileTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return (static_cast<FileTime>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

std::wstring FormatDateTime(FileTime time) {
  SYSTEMTIME local;
  if (!ToLocalSystemTime(time, &local)) return {};
  return DateText(local) + L' ' + TimeText(local);
}

std::wstring FormatTime(FileTime time) {
  SYSTEMTIME local;
  if (!ToLocalSystemTime(time, &local)) return {};
  return TimeText(local);
}
