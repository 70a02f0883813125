#include <windows.h>

#include "core/files/file_handle.h"

bool FormatLocalFileTime(std::uint64_t fileTime, std::wstring* text) {
  text->clear();
  FILETIME utc;
  utc.dwLowDateTime = static_cast<DWORD>(fileTime);
  utc.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
  FILETIME local;
  SYSTEMTIME time;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time)) return false;
  wchar_t date[256];
  wchar_t clock[256];
  if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, date, 256) == 0) return false;
  if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, 256) == 0) return false;
  *text = std::wstring(date) + L' ' + clock;
  return true;
}
