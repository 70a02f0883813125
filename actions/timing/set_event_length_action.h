#pragma once
// Gives every selected note, Seq and Sound event the length of a grid step
// (code 0: the bar in force at the event) and records the change in the
// event's length adjustment.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/timing/timing_grid.h"

struct Event;

class SetEventLengthAction : public EditAction {
 public:
  SetEventLengthAction(LockToken& token, Sequence& owner, int lengthCode);
  SetEventLengthAction(LockToken& token, const TimingNesting& nesting, Sequence& owner, int lengthCode);

  // Exchanges the recorded and the current values, so undo is the same step.
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override { return DoRedo(token, owner); }

  struct Entry {
    Event* event;
    std::int64_t length;
    std::int64_t lengthAdjust;
  };
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<Entry> entries_;
};
