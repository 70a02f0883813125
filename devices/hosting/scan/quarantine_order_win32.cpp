#include <windows.h>

#include <algorithm>
#include <climits>

#include "devices/hosting/scan/quarantine_list.h"

namespace {

int LengthOf(const std::wstring& text) noexcept { return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)); }

}  // namespace

bool QuarantineOrder::operator()(const std::wstring& a, const std::wstring& b) const noexcept {
  // The ordinal comparison of both texts in the system's upper case, as the
  // file system matches names.
  return ::CompareStringOrdinal(a.data(), LengthOf(a), b.data(), LengthOf(b), TRUE) == CSTR_LESS_THAN;
}
