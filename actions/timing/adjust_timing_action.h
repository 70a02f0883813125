#pragma once
// The full timing adjustment of the Adjust Timing dialog over the selected
// events: quantizing start, length or end by mode with a strength and a
// sensitivity window, random offsets and swing. The new timing goes into
// the events together with the adjustments it adds up to.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"
#include "actions/timing/adjust_timing_settings.h"
#include "actions/timing/timing_entry.h"
#include "actions/timing/timing_grid.h"

struct Event;

class AdjustTimingAction : public EditAction {
 public:
  AdjustTimingAction(LockToken& token, const TimingNesting& nesting, Sequence& owner,
                     const AdjustTimingSettings& settings);

  // Exchanges the recorded and the current values, so undo is the same step.
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override { return DoRedo(token, owner); }

  const std::vector<TimingEntry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<TimingEntry> entries_;
  MovedEvents moved_;
};
