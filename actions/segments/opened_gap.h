#pragma once
// Opening a gap of some length at a point of an owner's event list: every
// event from the point on moves later by the length, and the events with
// a length that reach over the point are swapped for pieces: a Seq or
// Sound event for a head up to the point and a tail after the gap, a
// marker (or, when asked, any other ranged event) for one clone that
// spans the gap as well. The gap owns the cut events while open and the
// pieces while closed.

#include <cstdint>
#include <vector>

#include "actions/events/event_places.h"
#include "core/project_lock.h"

struct Event;
class EventEditScope;
class Sequence;

class OpenedGap {
 public:
  enum class Stretching { MarkersOnly, AllRanged };

  OpenedGap() = default;
  OpenedGap(const OpenedGap&) = delete;
  OpenedGap& operator=(const OpenedGap&) = delete;

  // Finds the events that reach over the point and makes their pieces.
  void Plan(LockToken& token, Sequence& owner, std::int64_t position, std::int64_t length, Stretching stretching);
  // Within an open scope: the cut events go, later events move on, the
  // pieces come in.
  void Open(EventEditScope& scope, const Sequence& owner);
  // The inverse of Open.
  void Close(EventEditScope& scope);
  // Frees what the gap owns: the cut events when open, else the pieces.
  void Free(bool open);

  std::int64_t Position() const noexcept { return position_; }
  std::int64_t Length() const noexcept { return length_; }
  const std::vector<Event*>& Cut() const noexcept { return cut_; }
  const std::vector<Event*>& Replacements() const noexcept { return replacements_; }

 private:
  std::vector<Event*> cut_;
  std::vector<Event*> replacements_;
  std::int64_t position_ = 0;
  std::int64_t length_ = 0;
  EventPlaces places_;
};
