#pragma once
// Moves the selected events (of any kind) by a position delta and the
// selected Point events also by a value delta; a drag in the curve region
// shifts it further while it is live.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"

struct Event;

class MovePointEventsAction : public EditAction {
 public:
  MovePointEventsAction(LockToken& token, Sequence& owner, std::int64_t positionDelta, std::int64_t valueDelta);

  // Moves the events by the deltas: positions as they are, values with
  // 32-bit wrapping. No clamping: the caller picks deltas that keep both in
  // range. Shift(d, v) then Shift(-d, -v) puts the events back exactly
  // where the first took them from, also among events of equal position.
  void Shift(LockToken& token, Sequence& owner, std::int64_t positionDelta, std::int64_t valueDelta);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  std::vector<Event*> events_;
  std::int64_t positionDelta_;
  std::int64_t valueDelta_;
  MovedEvents moved_;
};
