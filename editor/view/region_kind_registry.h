#pragma once
// One maker per region kind (type ids 1 to 14), as the pane and dialog
// registries keep them.

#include <array>
#include <cstddef>
#include <utility>

#include "editor/profiles/region_kinds.h"

template <class Maker>
class RegionKindRegistry {
 public:
  // Ids outside 1..14 are ignored.
  void Set(RegionKind kind, Maker maker) {
    if (IsKnown(kind)) makers_[Index(kind)] = std::move(maker);
  }
  // The kind's maker; null for an unknown id or one without a maker.
  const Maker* Find(RegionKind kind) const {
    if (!IsKnown(kind) || !makers_[Index(kind)]) return nullptr;
    return &makers_[Index(kind)];
  }
  static bool IsKnown(RegionKind kind) {
    return static_cast<int>(kind) >= 1 && static_cast<int>(kind) <= kRegionKindCount;
  }

 private:
  static std::size_t Index(RegionKind kind) { return static_cast<std::size_t>(kind); }

  std::array<Maker, kRegionKindCount + 1> makers_;
};
