#pragma once
// The value rules of numeric edit fields: texts that stand for particular
// values, the leading number of a typed text, and the range the value is
// held to (a range whose ends are equal holds nothing).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct NamedValue {
  double value;
  std::wstring text;
};

struct NumericRange {
  double minimum = 0.0;
  double maximum = 0.0;
  bool IsSet() const { return minimum != maximum; }
};

// The named value whose text equals the text in any case, or null.
const NamedValue* FindNamedText(std::wstring_view text, const std::vector<NamedValue>& named);
// The leading decimal number of the text, 0 when it has none.
double LeadingNumber(std::wstring_view text);
// What a field showing the text holds: a named value's value, else the
// leading number, held to the range.
double NumericFieldValue(std::wstring_view text, const std::vector<NamedValue>& named, const NumericRange& range);
// The text a field shows for a value: a named value's text, else the value
// held to the range as "%lg" writes it.
std::wstring NumericFieldText(double value, const std::vector<NamedValue>& named, const NumericRange& range);
// When the field loses the focus: the limit that replaces a typed number
// outside the range; nothing when the text stays (a named text, a number
// inside the range, or no range).
std::optional<double> NormalizedFieldValue(std::wstring_view text, const std::vector<NamedValue>& named,
                                           const NumericRange& range);
