#pragma once

#include <cmath>
#include <limits>

// Samples that enter the pitch effect are finite and normal: NaN, infinities
// and denormals become zero, so nothing downstream can be poisoned by them or
// slowed down by denormal arithmetic.
template <typename T>
inline T SanitizeSample(T sample) {
  const T magnitude = std::fabs(sample);
  return (magnitude >= T(1e-30) && magnitude <= std::numeric_limits<T>::max()) ? sample : T(0);
}
