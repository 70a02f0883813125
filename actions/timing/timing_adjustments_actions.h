#pragma once
// The accumulated timing adjustments of the selected events: going back
// to the unadjusted timing, or making the current timing the unadjusted one.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"

struct Event;

class RevertTimingAdjustmentsAction : public EditAction {
 public:
  RevertTimingAdjustmentsAction(LockToken& token, Sequence& owner);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  struct Entry {
    Event* event;
    std::int64_t position;
    std::int64_t length;
    std::int64_t positionAdjust;
    std::int64_t lengthAdjust;
  };
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<Event*> Adjusted() const;

  std::vector<Entry> entries_;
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
