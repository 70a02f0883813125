#include <windows.h>

#include "core/system/resource_string.h"

std::wstring LoadResourceString(std::uint32_t id) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  return LoadGrowingString(
      [&](wchar_t* buffer, int capacity) { return LoadStringW(module, id, buffer, capacity); });
}
