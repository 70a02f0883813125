#include "model/curves/curve_cache.h"

#include <algorithm>

std::int64_t CurveCache::FindEntry(std::int64_t position) const noexcept {
  const auto after = std::upper_bound(entries.begin(), entries.end(), position,
                                      [](std::int64_t p, const CurveEntry& e) { return p < e.position; });
  return static_cast<std::int64_t>(after - entries.begin()) - 1;
}
