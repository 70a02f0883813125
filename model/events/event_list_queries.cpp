// Read-only walks over the event list of a scope's object.
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

Event* FirstSelectedEvent(const EventEditScope& scope) {
  const Sequence& s = scope.Object();
  if (s.GetSelectedEventCount() == 0) return nullptr;
  for (Event* e = s.FirstEvent(); e != nullptr; e = s.NextEvent(e))
    if (e->IsSelected()) return e;
  return nullptr;
}

Event* NextSelectedEvent(const EventEditScope& scope, const Event* event) {
  const Sequence& s = scope.Object();
  for (Event* e = s.NextEvent(event); e != nullptr; e = s.NextEvent(e))
    if (e->IsSelected()) return e;
  return nullptr;
}

Event* EventEditScope::PreviousEvent(const Event* event) const noexcept { return object_.PreviousEvent(event); }

Event* FirstPointEvent(const EventEditScope& scope) {
  const Sequence& s = scope.Object();
  for (Event* e = s.FirstEvent(); e != nullptr; e = s.NextEvent(e))
    if (e->Kind() == EventKind::Point) return e;
  return nullptr;
}

Event* PreviousPointEvent(const EventEditScope& scope, const Event* event) {
  const Sequence& s = scope.Object();
  for (Event* e = s.PreviousEvent(event); e != nullptr; e = s.PreviousEvent(e))
    if (e->Kind() == EventKind::Point) return e;
  return nullptr;
}

std::vector<Event*> CollectEventsFrom(const EventEditScope& scope, std::int64_t position) {
  const Sequence& s = scope.Object();
  std::vector<Event*> events;
  Event* e = s.FirstEvent();
  while (e != nullptr && e->position < position) e = s.NextEvent(e);
  for (; e != nullptr; e = s.NextEvent(e)) events.push_back(e);
  return events;
}

Event* FindLastEventAtOrBefore(const EventEditScope& scope, std::int64_t position) {
  const Sequence& s = scope.Object();
  for (Event* e = s.LastEvent(); e != nullptr; e = s.PreviousEvent(e))
    if (e->position <= position) return e;
  return nullptr;
}
