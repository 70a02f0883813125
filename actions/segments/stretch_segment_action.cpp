/*
 * Stretches a time range by rewriting positions and lengths of the existing events, with no
 * clones. The constructor records the affected events with their old values. Redo computes from
 * those records and not from the current values, so repeated redo gives the same result without
 * rounding adding up, and undo writes them back. Both run through Apply.
 */
#include "actions/segments/stretch_segment_action.h"

#include "actions/events/event_action_support.h"
#include "actions/segments/segment_split.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {
// Scales a point inside the old range; an empty old range has no inside.
std::int64_t Scale(std::int64_t at, std::int64_t start, std::int64_t from, std::int64_t to) {
  // Multiplies before dividing to keep precision; the division truncates. Stretching 40 to 60 from
  // 100 takes point 110 to 115.
  return from == 0 ? start : start + (at - start) * to / from;
}
}  // namespace

StretchSegmentAction::StretchSegmentAction(LockToken&, Sequence& owner, std::int64_t start, std::int64_t oldLength,
                                           std::int64_t newLength)
    : start_(start), oldLength_(oldLength), newLength_(newLength) {
  SetName(L"Stretch segment");
  Event* e = owner.FirstEvent();
  while (e != nullptr && e->position < start_ && !(e->IsRanged() && e->End() > start_)) e = owner.NextEvent(e);
  for (; e != nullptr; e = owner.NextEvent(e)) {
    const bool after = e->position > start_;
    bool take;
    // A Sound event that follows its source length has no length to scale, so it is taken just
    // when its position can change.
    if (e->IsSound()) take = after || (!FollowsSourceLength(*e) && e->End() > start_);
    else if (e->IsRanged()) take = e->End() > start_;
    else take = after;
    // The 0 for events without a length is a filler that neither redo nor undo reads.
    if (take) entries_.push_back({e, e->position, e->IsRanged() ? e->length : 0});
  }
}

std::vector<Event*> StretchSegmentAction::Events() const {
  std::vector<Event*> events;
  events.reserve(entries_.size());
  for (const Entry& entry : entries_) events.push_back(entry.event);
  return events;
}

template <class Change>
void StretchSegmentAction::Apply(LockToken& token, Sequence& owner, Change change) {
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  const std::vector<Event*> events = Events();
  moved_.Remove(scope, events);
  // The values change while the events are out of the list, because walks over it rely on position
  // order.
  change();
  moved_.Insert(scope, events);
  scope.Commit();
}

bool StretchSegmentAction::DoRedo(LockToken& token, Sequence& owner) {
  Apply(token, owner, [this] { Stretch(); });
  return true;
}

bool StretchSegmentAction::DoUndo(LockToken& token, Sequence& owner) {
  Apply(token, owner, [this] {
    for (const Entry& entry : entries_) {
      entry.event->position = entry.position;
      if (entry.event->IsRanged()) entry.event->length = entry.length;
    }
  });
  return true;
}

void StretchSegmentAction::Stretch() {
  const std::int64_t rangeEnd = start_ + oldLength_;
  for (const Entry& entry : entries_) {
    Event* e = entry.event;
    const std::int64_t p = entry.position;
    // Events from the old range's end on move whole, by 20 when 40 becomes 60.
    if (p >= rangeEnd) {
      e->position = p + newLength_ - oldLength_;
      continue;
    }
    const std::int64_t position = p > start_ ? Scale(p, start_, oldLength_, newLength_) : p;
    if (e->IsRanged() && !FollowsSourceLength(*e)) {
      const std::int64_t end = p + entry.length;
      // Start and end are mapped separately and the length is their difference. With [100, 140)
      // stretched to 60, an event at 110 of length 50 ends at 180 instead of 160, starts at 115
      // and gets length 65.
      const std::int64_t newEnd = end < rangeEnd ? Scale(end, start_, oldLength_, newLength_) : end + newLength_ - oldLength_;
      e->length = newEnd - position;
    }
    e->position = position;
  }
}
