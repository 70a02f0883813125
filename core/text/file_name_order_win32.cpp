#include "core/text/file_name_order.h"

#include <windows.h>

#ifndef SORT_DIGITSASNUMBERS
#define SORT_DIGITSASNUMBERS 0x00000008
#endif

int CompareFileNames(std::wstring_view a, std::wstring_view b) {
  constexpr DWORD kFlags = NORM_IGNORECASE | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH | SORT_DIGITSASNUMBERS;
  const int result = CompareStringW(LOCALE_USER_DEFAULT, kFlags, a.data(), int(a.size()), b.data(), int(b.size()));
  return result == 0 ? 0 : result - CSTR_EQUAL;
}
