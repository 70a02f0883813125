#pragma once
// The walk to an event's place in a position-ordered event list (the
// object's or a track's): the first event whose position is strictly
// greater, so that the event follows every event at its position.

#include <cstddef>
#include <cstdint>

#include "model/events/event.h"

constexpr std::size_t kUnlimitedWalk = static_cast<std::size_t>(-1);

// Walks list to the place of an event at `at` (none: the end). The walk
// starts at `start` (none: the head) and goes back or forward from it. It
// gives up after `limit` steps (returns false); `walked` counts the steps
// taken.
template <class List>
bool WalkToPlace(const List& list, std::int64_t at, Event* start, std::size_t limit, Event*& place,
                 std::size_t& walked) {
  walked = 0;
  Event* p = start != nullptr ? start : list.First();
  if (p != nullptr && at < p->position) {
    for (Event* prev = list.Prev(p); prev != nullptr && prev->position > at; prev = list.Prev(p)) {
      if (walked == limit) return false;
      p = prev;
      ++walked;
    }
  } else {
    while (p != nullptr && p->position <= at) {
      if (walked == limit) return false;
      p = list.Next(p);
      ++walked;
    }
  }
  place = p;
  return true;
}
