#include "core/text/number_format.h"

#include <fmt/xchar.h>

int FormatDecimal(std::int32_t value, wchar_t* buffer) {
  const auto end = fmt::format_to(buffer, L"{}", value);
  *end = L'\0';
  return static_cast<int>(end - buffer);
}
