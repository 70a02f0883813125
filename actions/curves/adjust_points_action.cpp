/*
 * Computes new point values from the values recorded at construction and writes them through the
 * shared redo path. A Compute call does its arithmetic in 64 bits, passes each result through
 * Finish for the random blend and the clamp, then applies the whole set with DoRedo. Since it
 * starts from the old values every time, repeated calls replace one another instead of adding up.
 */
#include "actions/curves/adjust_points_action.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "actions/curves/point_walk.h"
#include "model/events/event_edit_scope.h"

namespace {
// Full scale, 2^31, held in 64 bits because a signed 32-bit integer cannot hold it.
constexpr std::int64_t kFull = 0x80000000;

class SeededDraws {
 public:
  SeededDraws(std::uint32_t seed, bool used) : generator_(seed), used_(used) {}
  // One draw per record, only when random values are blended in.
  std::int64_t Next() { return used_ ? static_cast<std::int64_t>(distribution_(generator_)) : 0; }

 private:
  std::mt19937 generator_;
  // Both bounds are included, so full scale itself can be drawn.
  std::uniform_int_distribution<std::uint32_t> distribution_{0, 0x80000000u};
  bool used_;
};
}  // namespace

double DecibelsToAmplitude(double decibels) noexcept { return std::pow(10.0, decibels / 20.0); }

AdjustPointValuesAction::AdjustPointValuesAction(const Sequence& owner) {
  SetName(L"Adjust points");
  // The new value starts equal to the old one, so a redo before any Compute changes nothing.
  for (PointEvent* p : SelectedPoints(owner)) records_.push_back({p, 0.0, p->value, p->value});
}

std::uint32_t AdjustPointValuesAction::Finish(std::int64_t v, std::int32_t randomPercent, std::int64_t r) noexcept {
  // At 25 percent, a v of 0 and an r of 2^31 give 536870912. Here v may still lie outside the
  // range, because the clamp comes after the blend.
  if (randomPercent != 0) v = (randomPercent * r + (100 - randomPercent) * v) / 100;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, kFull));
}

void AdjustPointValuesAction::Write(LockToken& token, Sequence& owner, bool redo) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Record& r : records_) {
    r.point->value = redo ? r.newValue : r.oldValue;
    scope.EventChanged(r.point);
  }
  scope.Commit();
}

bool AdjustPointValuesAction::DoRedo(LockToken& token, Sequence& owner) {
  Write(token, owner, true);
  return true;
}

bool AdjustPointValuesAction::DoUndo(LockToken& token, Sequence& owner) {
  Write(token, owner, false);
  return true;
}

AdjustPointsAction::AdjustPointsAction(LockToken&, Sequence& owner) : AdjustPointValuesAction(owner) {}

void AdjustPointsAction::Compute(LockToken& token, Sequence& owner, std::int64_t target, std::int32_t compress,
                                 std::int64_t offset, std::int32_t random, std::uint32_t seed) {
  SeededDraws draws(seed, random != 0);
  for (Record& r : records_) {
    std::int64_t v = r.oldValue;
    // With an old value of 1000, a target of 2000 and 25 percent this gives 1250, and an offset of
    // 50 then makes it 1300. The products reach 100 times full scale, hence the 64-bit operands.
    if (compress != 0) v = (compress * target + (100 - compress) * static_cast<std::int64_t>(r.oldValue)) / 100;
    v += offset;
    r.newValue = Finish(v, random, draws.Next());
  }
  DoRedo(token, owner);
}

AdjustGainPointsAction::AdjustGainPointsAction(LockToken&, Sequence& owner) : AdjustPointValuesAction(owner) {
  for (Record& r : records_) {
    // A value of 2^30 is half of full scale, so its amplitude is 0.125 and its level about -18.06
    // dB. The floor keeps the logarithm away from 0.
    const double amplitude = std::pow(r.oldValue * (1.0 / 2147483648.0), 3.0);
    r.level = 20.0 * std::log10(std::max(kLevelFloor, amplitude));
  }
}

void AdjustGainPointsAction::Compute(LockToken& token, Sequence& owner, double target, std::int32_t compress,
                                     double offset, std::int32_t random, std::uint32_t seed) {
  SeededDraws draws(seed, random != 0);
  for (Record& r : records_) {
    std::int64_t v = r.oldValue;
    // Without a change of level the raw value is kept. Going through decibels would lift a point
    // at 0 to the floor, which converts back to roughly 9.97 million.
    if (compress != 0 || offset != 0.0) {
      double level = r.level;
      if (compress != 0) level = ((100 - compress) * level + compress * target) / 100;
      level += offset;
      // The cube root reverses the cubic law of the constructor, so 0 dB comes out as 2^31.
      const double value = std::pow(DecibelsToAmplitude(level), 1.0 / 3.0) * 2147483648.0;
      // Far beyond full scale is full scale (the clamp below), without an
      // out-of-range conversion.
      v = value >= 4.0 * kFull ? 4 * kFull : static_cast<std::int64_t>(value);
    }
    r.newValue = Finish(v, random, draws.Next());
  }
  DoRedo(token, owner);
}
