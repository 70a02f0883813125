#include <windows.h>

#include "core/system/temp_folder.h"

bool GetTempFolder(std::wstring* folder) {
  folder->clear();
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, buffer);
  if (length == 0 || length > 258) return false;
  folder->assign(buffer, length);
  return true;
}
