#include <algorithm>
#include <cwctype>

#include "devices/hosting/scan/quarantine_list.h"

bool QuarantineOrder::operator()(const std::wstring& a, const std::wstring& b) const noexcept {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const wint_t x = std::towupper(wint_t(a[i]));
    const wint_t y = std::towupper(wint_t(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}
