#include "devices/surfaces/mackie_load_display.h"

#include <algorithm>
#include <cmath>

int DisplayedLoadPercent(double load, double peak, std::uint32_t peakAgeMs) noexcept {
  constexpr std::uint32_t kHoldMs = 1000;
  constexpr std::uint32_t kEndMs = 3000;
  double shown = load;
  if (peakAgeMs < kEndMs) {
    const double fading = peakAgeMs <= kHoldMs ? peak : peak * double(kEndMs - peakAgeMs) / double(kEndMs - kHoldMs);
    shown = std::max(shown, fading);
  }
  return int(std::lround(shown * 100.0));
}
