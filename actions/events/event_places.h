#pragma once
// Where each event of a set sits among the events outside the set: the
// first following event that is not in the set. Inserting the set again in
// the captured order, each event directly before its anchor, gives back
// the exact list order, also among events of equal position, which a
// search by position alone would not.

#include <utility>
#include <vector>

struct Event;
class EventEditScope;
class Sequence;

class EventPlaces {
 public:
  // Records the places of the linked events of the set.
  void Capture(const Sequence& owner, const std::vector<Event*>& events);
  // Inserts the recorded events before their anchors (by position search
  // from the anchor when an anchor is no longer in the list) and forgets
  // the places.
  void Restore(EventEditScope& scope, bool resolveSources);
  bool Empty() const noexcept { return places_.empty(); }
  void Clear() noexcept { places_.clear(); }

 private:
  std::vector<std::pair<Event*, Event*>> places_;  // {event, anchor or none}, in list order
};

// The re-insertion of events that an action moves back and forth (each
// application the inverse of the one before): the first application
// inserts by position, every later one puts the events back exactly where
// the application before it took them from.
//
// A live drag moves the events several times before its first undo: each
// of its steps searches the place by position, and the places to go back
// to stay those the drag took the events from at its start.
class MovedEvents {
 public:
  void Remove(EventEditScope& scope, const std::vector<Event*>& events);
  void Insert(EventEditScope& scope, const std::vector<Event*>& events);
  // Inserts as a step of a live drag.
  void InsertDragged(EventEditScope& scope, const std::vector<Event*>& events);
  // Whether the events have been moved: the next Insert puts them back.
  bool Moved() const noexcept { return !previous_.Empty(); }

 private:
  EventPlaces previous_;
  EventPlaces taken_;
};
