#pragma once
// Moves the start of every selected event to its nearest grid line and
// records the move in the event's start adjustment.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"
#include "actions/timing/timing_grid.h"

struct Event;

class QuantizeEventStartAction : public EditAction {
 public:
  QuantizeEventStartAction(LockToken& token, Sequence& owner, int gridCode);
  QuantizeEventStartAction(LockToken& token, const TimingNesting& nesting, Sequence& owner, int gridCode);

  // Exchanges the recorded and the current values, so undo is the same step.
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override { return DoRedo(token, owner); }

  struct Entry {
    Event* event;
    std::int64_t position;
    std::int64_t positionAdjust;
  };
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<Entry> entries_;
  MovedEvents moved_;
};
