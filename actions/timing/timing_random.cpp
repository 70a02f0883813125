/*
 * Joins two 32-bit engine outputs into one fraction below 1.
 */
#include "actions/timing/timing_random.h"

#include <cmath>

double TimingRandom::NextFraction() {
  const double low = static_cast<double>(engine_());
  const double high = static_cast<double>(engine_());
  const double fraction = (low + high * 4294967296.0) / 18446744073709551616.0;
  // Two outputs near the maximum round to exactly 1.0, so that result is stepped down.
  return fraction < 1.0 ? fraction : std::nextafter(1.0, 0.0);
}
