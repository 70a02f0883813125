#pragma once
// Scales the values of the selected point events and the attack
// velocities of the selected notes through a transfer curve: breakpoints
// {x, y} from 0 to 1000 with straight lines between them, turned into a
// table of 1001 outputs for the inputs 0 to 1000.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "actions/edit_action.h"

struct Event;

struct TransferPoint {
  std::uint16_t x;  // 0..1000, ascending
  std::uint16_t y;  // 0..1000
};

using TransferTable = std::array<std::int16_t, 1001>;

// The table of a curve; an empty curve maps every input to 0.
TransferTable BuildTransferTable(std::span<const TransferPoint> curve);

// The scaled value of a point (a fraction in units of 2^31) and of an
// attack velocity (1..127; never below 1).
std::uint32_t ScalePointValue(const TransferTable& table, std::uint32_t value);
std::uint8_t ScaleVelocity(const TransferTable& table, std::uint8_t velocity);

namespace scale_mode {
constexpr std::int16_t kPointValues = 1;
constexpr std::int16_t kVelocities = 2;
}  // namespace scale_mode

class ScaleEventsAction : public EditAction {
 public:
  ScaleEventsAction(LockToken& token, Sequence& owner, std::span<const TransferPoint> curve);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  struct Entry {
    Event* event;
    std::int32_t value;  // the point's value or the note's velocity before
  };
  const std::vector<Entry>& Entries() const noexcept { return entries_; }
  const TransferTable& Table() const noexcept { return table_; }

 private:
  std::vector<Entry> entries_;
  std::int16_t mode_ = scale_mode::kPointValues | scale_mode::kVelocities;
  TransferTable table_;
};
