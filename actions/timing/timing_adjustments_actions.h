#pragma once
// The accumulated timing adjustments of the selected events: going back
// to the unadjusted timing, or making the current timing the unadjusted one.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"
#include "actions/timing/timing_entry.h"

struct Event;

class RevertTimingAdjustmentsAction : public EditAction {
 public:
  RevertTimingAdjustmentsAction(LockToken& token, Sequence& owner);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<TimingEntry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<Event*> Adjusted() const;
  void Apply(LockToken& token, Sequence& owner, bool revert);

  std::vector<TimingEntry> entries_;
  MovedEvents moved_;
};

class CommitTimingAdjustmentsAction : public EditAction {
 public:
  CommitTimingAdjustmentsAction(LockToken& token, Sequence& owner);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  struct Entry {
    Event* event;
    std::int64_t positionAdjust;
    std::int64_t lengthAdjust;
  };

 private:
  std::vector<Entry> entries_;
};
