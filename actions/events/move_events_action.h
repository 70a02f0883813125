#pragma once
// Moves the selected events in time and, by mode, across note numbers
// (mode 1) or visible tracks of an arrangement (mode 2).

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"

struct Event;
class TrackEventList;

namespace move_mode {
constexpr std::int32_t kTime = 0;
constexpr std::int32_t kTimeAndNote = 1;
constexpr std::int32_t kTimeAndTrack = 2;
}  // namespace move_mode

// The visible tracks of an arrangement owner by their display index, for
// moving events across tracks; empty for any other owner.
std::vector<TrackEventList*> VisibleTrackTable(const Sequence& owner);
// The track an event lands on when moved by delta visible tracks: the
// table's track there, else its own; none for events without track.
TrackEventList* ShiftedTrack(const Event& event, const std::vector<TrackEventList*>& table, std::int32_t delta);

class MoveEventsAction : public EditAction {
 public:
  MoveEventsAction(LockToken& token, Sequence& owner, std::int32_t mode, std::int64_t timeDelta,
                   std::int32_t verticalDelta);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  struct Entry {
    Event* event;
    TrackEventList* target;
  };
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 private:
  void Apply(LockToken& token, Sequence& owner, std::int64_t timeDelta, std::int32_t verticalDelta);

  std::vector<Entry> entries_;
  std::int32_t mode_;
  std::int64_t timeDelta_;
  std::int32_t verticalDelta_;
  std::vector<Event*> events_;
  MovedEvents moved_;
};
