#include "app/platform/platform_system_calls.h"

#include <algorithm>

std::uint32_t ChooseTimerResolution(const MultimediaTimerCaps& caps) {
  if (!caps.known) return 1;
  const std::uint32_t smallest = std::max<std::uint32_t>(caps.smallestPeriod, 1);
  return caps.largestPeriod >= 1 ? std::min(smallest, caps.largestPeriod) : smallest;
}
