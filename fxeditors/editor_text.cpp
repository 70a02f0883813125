/*
 * Joins value and unit, dropping blanks only at the unit's ends: "12" with "  dB " gives "12 dB",
 * an all-blank unit just "12".
 */
#include "fxeditors/editor_text.h"

#include "devices/hosting/hosted_device.h"

std::wstring ParameterValueText(HostedDevice& instance, std::int32_t parameter) {
  std::wstring value;
  std::wstring unit;
  instance.GetParameterText(parameter, value, unit);
  const std::size_t first = unit.find_first_not_of(L' ');
  if (first == std::wstring::npos) return value;
  const std::size_t last = unit.find_last_not_of(L' ');
  return value + L" " + unit.substr(first, last - first + 1);
}
