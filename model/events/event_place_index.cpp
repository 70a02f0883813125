#include "model/events/event_place_index.h"

#include <algorithm>

#include "model/events/event.h"
#include "model/events/event_place_walk.h"
#include "model/sequences/sequence.h"

namespace {

// The object's list as the walk reads a list.
struct ObjectEvents {
  const Sequence& object;
  Event* First() const noexcept { return object.FirstEvent(); }
  Event* Next(const Event* e) const noexcept { return object.NextEvent(e); }
  Event* Prev(const Event* e) const noexcept { return object.PreviousEvent(e); }
};

}  // namespace

void EventPlaceIndex::Clear() noexcept {
  anchors_.clear();
  pendingAnchorAt_ = kNoPending;
}

bool EventPlaceIndex::Worthwhile(const Sequence& object) noexcept {
  return object.GetEventCount() >= kMinIndexedCount;
}

Event* EventPlaceIndex::FindPlace(const Sequence& object, std::int64_t at) {
  if (anchors_.empty()) Build(object);
  // The last anchor at or before `at`: the walk starts there.
  auto next = std::upper_bound(anchors_.begin(), anchors_.end(), at,
                               [](std::int64_t value, const Event* a) { return value < a->position; });
  Event* place = nullptr;
  std::size_t walked = 0;
  WalkToPlace(ObjectEvents{object}, at, next == anchors_.begin() ? nullptr : *(next - 1), kUnlimitedWalk, place,
              walked);
  pendingAnchorAt_ = walked > kSplitWalk ? next - anchors_.begin() : kNoPending;
  return place;
}

void EventPlaceIndex::Linked(Event* event) {
  if (pendingAnchorAt_ == kNoPending) return;
  anchors_.insert(anchors_.begin() + pendingAnchorAt_, event);
  pendingAnchorAt_ = kNoPending;
}

void EventPlaceIndex::Build(const Sequence& object) {
  anchors_.reserve(static_cast<std::size_t>(object.GetEventCount()) / kStride + 1);
  std::size_t i = 0;
  for (Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e), ++i)
    if (i % kStride == 0) anchors_.push_back(e);
}
