/*
 * Turns the number typed into a field back into a stored parameter value and finds the arc origin,
 * both kept within the range.
 */
#include "dialogs/properties/parameter_event_values.h"

#include <algorithm>
#include <cmath>

std::int32_t ParameterFieldRange::Stored(double shown) const noexcept {
  if (!std::isfinite(shown)) shown = 0.0;
  // With an offset of 64, a typed -3.7 becomes -3 + 64 = 61. The clamp works on doubles before the
  // cast, because casting a double outside 32 bits is undefined.
  const double value = std::trunc(shown) + zeroOffset;
  return static_cast<std::int32_t>(std::clamp(value, static_cast<double>(Low()), static_cast<double>(High())));
}

std::int32_t ParameterFieldRange::Origin() const noexcept { return std::clamp(zeroOffset, Low(), High()); }
