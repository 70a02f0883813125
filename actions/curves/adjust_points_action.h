#pragma once
// The Adjust Points dialog's live actions on the selected Point events:
// pull the values toward a target by a percentage, add an offset and blend
// in random values. One works on the raw values (percent and 0..127
// modes), the other on their levels in decibels (gain mode, where the
// amplitude of a value v is (v / 2^31)^3). Each computation rewrites and
// applies every new value, so the dialog leaves one undo step.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

struct PointEvent;

// 10^(dB / 20).
double DecibelsToAmplitude(double decibels) noexcept;

// The shared part: the records, the random blend and clamp, and the steps.
// Random values come from a generator seeded afresh at every computation,
// so that a seed always gives the same values (uniform over 0..2^31).
class AdjustPointValuesAction : public EditAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  std::uint32_t NewValue(std::size_t index) const noexcept { return records_[index].newValue; }
  std::size_t Count() const noexcept { return records_.size(); }

 protected:
  explicit AdjustPointValuesAction(const Sequence& owner);
  // Blends in the random value r, then holds the value to 0..2^31.
  static std::uint32_t Finish(std::int64_t v, std::int32_t randomPercent, std::int64_t r) noexcept;

  struct Record {
    PointEvent* point;
    double level;  // decibels (gain mode only)
    std::uint32_t oldValue;
    std::uint32_t newValue;
  };
  std::vector<Record> records_;

 private:
  void Write(LockToken& token, Sequence& owner, bool redo);
};

class AdjustPointsAction : public AdjustPointValuesAction {
 public:
  AdjustPointsAction(LockToken& token, Sequence& owner);

  // Target and offset in value units (2^31 = full scale).
  void Compute(LockToken& token, Sequence& owner, std::int64_t target, std::int32_t compressPercent,
               std::int64_t offset, std::int32_t randomPercent, std::uint32_t seed);
};

class AdjustGainPointsAction : public AdjustPointValuesAction {
 public:
  // The floor of a level: the single-precision value nearest 1e-7 (-140 dB).
  static constexpr double kLevelFloor = 1.0000000116860974e-7;

  AdjustGainPointsAction(LockToken& token, Sequence& owner);

  // Target level and offset in decibels.
  void Compute(LockToken& token, Sequence& owner, double targetLevel, std::int32_t compressPercent, double offset,
               std::int32_t randomPercent, std::uint32_t seed);
};
