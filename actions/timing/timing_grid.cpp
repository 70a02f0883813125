/*
 * Snaps positions to a grid code and finds the bar length in force, in the owner's time base or,
 * with an outer object, in that object's. All three snapping methods go through one template that
 * converts, snaps and converts back, so they differ only in the snap function passed.
 */
#include "actions/timing/timing_grid.h"

#include "model/arrangement/arrangement.h"
#include "model/timeline/grid.h"
#include "model/timeline/position_conversion.h"

namespace {
// Returns 0 when there is no usable bar: the object is not an arrangement, no signature segment is
// found, or its bar length is not positive. BarLengthAt relies on that 0 to choose its fallback.
std::int64_t BarOf(const Sequence& object, std::int64_t position) {
  if (object.GetType() != ObjectType::Arrangement) return 0;
  const SignatureEntry* entry = static_cast<const Arrangement&>(object).FindSignatureSegment(position);
  return entry != nullptr && entry->barLength > 0 ? entry->barLength : 0;
}
}  // namespace

TimingGrid::TimingGrid(LockToken& token, const Sequence& owner, const TimingNesting& nesting, int code)
    : token_(token), owner_(owner), nesting_(nesting), code_(code) {
  // A factor that is not a positive number cannot be inverted: no stretch.
  if (!(nesting_.stretch > 0.0)) nesting_.stretch = 1.0;
}

// Needs an outer object; callers check for null first.
std::int64_t TimingGrid::ToOuter(std::int64_t position) const {
  return ConvertPositionAuto(token_, owner_, *nesting_.outer, position, nesting_.sourceOffset, nesting_.outerStart,
                             nesting_.stretch);
}

std::int64_t TimingGrid::FromOuter(std::int64_t position) const {
  // Mirrors ToOuter: objects and offsets trade places and the factor is inverted, so a stretch of
  // 2.0 comes back with 0.5.
  return ConvertPositionAuto(token_, *nesting_.outer, owner_, position, nesting_.outerStart, nesting_.sourceOffset,
                             1.0 / nesting_.stretch);
}

template <class Snap>
std::int64_t TimingGrid::Through(std::int64_t position, Snap snap) const {
  if (nesting_.outer == nullptr) return snap(&owner_, position, code_);
  return FromOuter(snap(nesting_.outer, ToOuter(position), code_));
}

std::int64_t TimingGrid::Nearest(std::int64_t position) const { return Through(position, SnapToGrid); }
std::int64_t TimingGrid::Ceil(std::int64_t position) const { return Through(position, SnapToGridCeil); }
std::int64_t TimingGrid::Floor(std::int64_t position) const { return Through(position, SnapToGridFloor); }

std::int64_t TimingGrid::BarLengthAt(std::int64_t position) const {
  const std::int64_t bar =
      nesting_.outer == nullptr ? BarOf(owner_, position) : BarOf(*nesting_.outer, ToOuter(position));
  return bar > 0 ? bar : GridCodeToLength(0);
}
