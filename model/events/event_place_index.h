#pragma once
// A coarse index over a position-ordered event list, kept by an edit scope
// while it inserts: an anchor every few events, so that the place of an
// event without a near hint is found by a binary search over the anchors
// and a short walk, instead of a walk from the head of the list.
//
// The anchors are pointers to linked events. The scope that owns the index
// is the only editor of its list while it lives (the project lock is held
// exclusively), drops the index at every removal and rebuilds it lazily on
// the next insert that needs it, so no anchor ever outlives its link.
// Correctness never depends on the anchors: an anchor only says where the
// walk starts, and the walk goes by the list's own order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/events/event.h"

// Walks list to the place of an event at `at`: the first event whose
// position is strictly greater (none: the end), so that the event follows
// every event at its position. The walk starts at `start` (none: the head)
// and goes back or forward from it. It gives up after `limit` steps
// (returns false); `walked` counts the steps taken.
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

constexpr std::size_t kUnlimitedWalk = static_cast<std::size_t>(-1);

template <class List>
class EventPlaceIndex {
 public:
  // Lists shorter than this are walked from the hint or the head.
  static constexpr std::int32_t kMinIndexedCount = 256;
  // The anchors taken when the index is built: one every kStride events.
  static constexpr std::size_t kStride = 32;
  // A walk longer than this from its anchor puts a new anchor at the place.
  static constexpr std::size_t kSplitWalk = 2 * kStride;

  // Forgets every anchor (any event may be unlinked after this).
  void Clear() noexcept {
    anchors_.clear();
    pendingAnchorAt_ = kNoPending;
  }
  bool Empty() const noexcept { return anchors_.empty(); }

  // Whether a list of this length is worth an index.
  static bool Worthwhile(const List& list) noexcept { return list.Count() >= kMinIndexedCount; }

  // The event before which an event at `at` goes (none: at the end), that
  // is the first event whose position is strictly greater. Builds the index
  // when it has none; notes the place where the walk was long, as the
  // inserted event will stand there.
  Event* FindPlace(const List& list, std::int64_t at) {
    if (anchors_.empty()) Build(list);
    // The last anchor at or before `at`: the walk starts there.
    auto next = std::upper_bound(anchors_.begin(), anchors_.end(), at,
                                 [](std::int64_t value, const Event* a) { return value < a->position; });
    Event* place = nullptr;
    std::size_t walked = 0;
    WalkToPlace(list, at, next == anchors_.begin() ? nullptr : *(next - 1), kUnlimitedWalk, place, walked);
    pendingAnchorAt_ = walked > kSplitWalk ? next - anchors_.begin() : kNoPending;
    return place;
  }

  // Called with the event just linked at the place FindPlace gave.
  void Linked(Event* event) {
    if (pendingAnchorAt_ == kNoPending) return;
    anchors_.insert(anchors_.begin() + pendingAnchorAt_, event);
    pendingAnchorAt_ = kNoPending;
  }

 private:
  static constexpr std::ptrdiff_t kNoPending = -1;

  void Build(const List& list) {
    anchors_.reserve(static_cast<std::size_t>(list.Count()) / kStride + 1);
    std::size_t i = 0;
    for (Event* e = list.First(); e != nullptr; e = list.Next(e), ++i)
      if (i % kStride == 0) anchors_.push_back(e);
  }

  std::vector<Event*> anchors_;
  std::ptrdiff_t pendingAnchorAt_ = kNoPending;
};
