/*
 * List places are recorded as pairs of event and following outsider, then replayed in list order.
 * MovedEvents keeps two such records, one from the latest removal and one for the next insertion,
 * and swaps their roles on each application.
 */
#include "actions/events/event_places.h"

#include <unordered_set>

#include "actions/events/event_action_support.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

void EventPlaces::Capture(const Sequence& owner, const std::vector<Event*>& events) {
  places_.clear();
  if (events.empty()) return;
  std::unordered_set<const Event*> members(events.begin(), events.end());
  places_.reserve(events.size());
  std::size_t pending = 0;  // members since the last non-member, still without anchor
  for (Event* e = owner.FirstEvent(); e != nullptr; e = owner.NextEvent(e)) {
    if (members.count(e) != 0) {
      places_.push_back({e, nullptr});
      ++pending;
      continue;
    }
    // In the list x, y, B with x and y in the set, reaching B gives both the anchor B. Members
    // with no outsider after them keep none.
    for (std::size_t i = places_.size() - pending; i < places_.size(); ++i) places_[i].second = e;
    pending = 0;
  }
}

void EventPlaces::Restore(EventEditScope& scope, bool resolveSources) {
  Event* previous = nullptr;
  for (auto [event, anchor] : places_) {
    if (resolveSources) scope.RelinkSource(event);
    if (anchor == nullptr || anchor->ownerLink.IsLinked()) {
      scope.SetKeepOrder(true);
      scope.Insert(event, anchor);
      scope.SetKeepOrder(false);
    } else {
      // With the anchor gone, the event restored just before this one serves as the hint.
      scope.Insert(event, previous);
    }
    previous = event;
  }
  places_.clear();
}

void MovedEvents::Remove(EventEditScope& scope, const std::vector<Event*>& events) {
  taken_.Capture(scope.Object(), events);
  for (Event* e : events) scope.Remove(e);
}

void MovedEvents::Insert(EventEditScope& scope, const std::vector<Event*>& events) {
  if (previous_.Empty()) InsertInOrder(scope, events, false);
  else previous_.Restore(scope, false);
  // The places just vacated become the target of the next Insert, which makes it the inverse of
  // this one.
  previous_ = std::move(taken_);
  taken_.Clear();
}

void MovedEvents::InsertDragged(EventEditScope& scope, const std::vector<Event*>& events) {
  InsertInOrder(scope, events, false);
  // Only the first drag step stores its places; those of later steps are dropped.
  if (previous_.Empty()) previous_ = std::move(taken_);
  taken_.Clear();
}
