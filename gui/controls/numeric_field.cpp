/*
 * Converts between the text of an edit field and its number. Reading tries the named texts first,
 * then takes the leading number and clamps it; writing looks the value up among the named ones
 * before it clamps and formats. A named value skips the range both ways, so it may lie outside the
 * limits. When the focus leaves, the typed number is read again, unclamped, to see whether a limit
 * must replace it.
 */
#include "gui/controls/numeric_field.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "core/text/text_compare.h"

const NamedValue* FindNamedText(std::wstring_view text, const std::vector<NamedValue>& named) {
  for (const NamedValue& n : named)
    if (EqualsIgnoringCase(text, n.text)) return &n;
  return nullptr;
}

// Only decimal notation: "inf", "nan" and hexadecimal floats read as no
// number, so no typed text gives a value that is not finite.
double LeadingNumber(std::wstring_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') ++i;
    return i - start;
  };
  while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == L'.') {
    ++i;
    mantissa += digits();
  }
  // No digit before or after the point, as in "-" or "+.", is no number at all.
  if (mantissa == 0) return 0.0;
  // The end moves past an exponent only when digits follow it: "5em" reads as 5, "2e3x" as 2000.
  std::size_t end = i;
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
    ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    if (digits() > 0) end = i;
  }
  const std::wstring number(text.substr(start, end - start));
  const double value = std::wcstod(number.c_str(), nullptr);
  // Too large for a double: the largest one, which every range holds back.
  return std::isfinite(value) ? value : std::copysign(DBL_MAX, value);
}

double NumericFieldValue(std::wstring_view text, const std::vector<NamedValue>& named, const NumericRange& range) {
  if (const NamedValue* n = FindNamedText(text, named)) return n->value;
  double value = LeadingNumber(text);
  if (range.IsSet()) {
    if (value >= range.maximum) value = range.maximum;
    if (value <= range.minimum) value = range.minimum;
  }
  return value;
}

std::wstring NumericFieldText(double value, const std::vector<NamedValue>& named, const NumericRange& range) {
  // The comparison is exact, so a value that differs by a rounding error is written as digits.
  for (const NamedValue& n : named)
    if (n.value == value) return n.text;
  if (range.IsSet()) {
    if (value > range.maximum) value = range.maximum;
    if (value < range.minimum) value = range.minimum;
  }
  wchar_t text[256];
  // Six significant digits are written: 1234567 becomes 1.23457e+06, so reading the text back can
  // give a slightly different value.
  const int length = std::swprintf(text, 256, L"%lg", value);
  return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

std::optional<double> NormalizedFieldValue(std::wstring_view text, const std::vector<NamedValue>& named,
                                           const NumericRange& range) {
  if (!range.IsSet() || FindNamedText(text, named) != nullptr) return std::nullopt;
  const double value = LeadingNumber(text);
  if (value < range.minimum) return range.minimum;
  if (value > range.maximum) return range.maximum;
  return std::nullopt;
}
