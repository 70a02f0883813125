#pragma once
// Gives one event a new position and length.

#include <cstdint>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"

struct Event;

class SizeEventAction : public EditAction {
 public:
  SizeEventAction(Event* event, std::int64_t newPosition, std::int64_t newLength);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void Apply(LockToken& token, Sequence& owner, std::int64_t position, std::int64_t length);

  Event* event_;
  std::int64_t oldPosition_;
  std::int64_t oldLength_;
  std::int64_t newPosition_;
  std::int64_t newLength_;
  MovedEvents moved_;
};
