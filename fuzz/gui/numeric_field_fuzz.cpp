// The text typed into a numeric edit field, arbitrary: the value it reads
// as is finite and within the range, and what a field shows for that value
// reads back as a value within the range too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/controls/numeric_field.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
  const std::vector<NamedValue> named{{0.0, L"Off"}, {-1.0, L"Auto"}};
  const NumericRange range{-100.0, 100.0};
  const double free = NumericFieldValue(text, named, {});
  if (!std::isfinite(free)) std::abort();
  const double held = NumericFieldValue(text, named, range);
  if (!(held >= range.minimum && held <= range.maximum)) std::abort();
  const std::wstring shown = NumericFieldText(held, named, range);
  const double again = NumericFieldValue(shown, named, range);
  if (!(again >= range.minimum && again <= range.maximum)) std::abort();
  if (const auto limit = NormalizedFieldValue(text, named, range))
    if (*limit != range.minimum && *limit != range.maximum) std::abort();
  return 0;
}
