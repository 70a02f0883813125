#pragma once
// Takes one sized event out of its list, lets the caller change its fields
// and links it again. When its position stays it goes back exactly where
// it was (before the event that followed it), also among events of equal
// position. When it moves, the first application searches its place by
// position and every later one (undo, redo) puts it back exactly where the
// one before took it from.

#include <functional>

#include "actions/events/event_places.h"

struct Event;
class EventEditScope;

class EventReplacement {
 public:
  void Apply(EventEditScope& scope, Event* event, bool samePosition, const std::function<void()>& change);

 private:
  MovedEvents moved_;
};

// The keep-place form alone: out, changed, back before its follower.
void ReplaceInPlace(EventEditScope& scope, Event* event, const std::function<void()>& change);
