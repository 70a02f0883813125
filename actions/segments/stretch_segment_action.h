#pragma once
// Stretches the range [start, start + old length) of an owner's list to
// [start, start + new length): positions and ends inside are scaled, later
// events move by the difference.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"

struct Event;

class StretchSegmentAction : public EditAction {
 public:
  StretchSegmentAction(LockToken& token, Sequence& owner, std::int64_t start, std::int64_t oldLength,
                       std::int64_t newLength);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  struct Entry {
    Event* event;
    std::int64_t position;
    std::int64_t length;
  };
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<Event*> Events() const;
  template <class Change>
  void Apply(LockToken& token, Sequence& owner, Change change);
  void Stretch();

  std::vector<Entry> entries_;
  std::int64_t start_;
  std::int64_t oldLength_;
  std::int64_t newLength_;
  MovedEvents moved_;
};
