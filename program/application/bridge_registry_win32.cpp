#include "program/application/bridge_registry.h"

#include <windows.h>

#include <vector>

std::wstring ReadRegistryString(void* rootKey, const wchar_t* subKey, const wchar_t* valueName) {
  // RegGetValueW terminates what it returns, also a value stored without
  // its terminator; a value longer than the buffer is read again whole.
  std::vector<wchar_t> buffer(260);
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD bytes = DWORD(buffer.size() * sizeof(wchar_t));
    const LONG status =
        RegGetValueW(static_cast<HKEY>(rootKey), subKey, valueName, RRF_RT_REG_SZ, nullptr, buffer.data(), &bytes);
    if (status == ERROR_SUCCESS) {
      std::size_t length = bytes / sizeof(wchar_t);
      while (length > 0 && buffer[length - 1] == L'\0') --length;
      return std::wstring(buffer.data(), length);
    }
    if (status != ERROR_MORE_DATA) return {};
    buffer.resize(bytes / sizeof(wchar_t) + 2);
  }
  return {};
}

std::wstring ReadPluginBridgePath() {
  return ReadRegistryString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\JBridge", L"Proxy64");
}
