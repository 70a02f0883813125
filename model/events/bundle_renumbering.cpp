// New bundle numbers for copied events.
#include <bit>

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {
constexpr std::uint32_t kMarked = 0x80000000u;
}  // namespace

// Scans 32 numbers at a time with a bit mask.
std::int32_t FindFreeBundle(const Sequence& object, std::int32_t from) {
  for (std::int64_t base = from < 1 ? 1 : from;; base += 32) {
    std::uint32_t used = 0;
    for (const Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e)) {
      const std::int64_t b = e->bundle;
      if (b >= base && b < base + 32) used |= 1u << (b - base);
    }
    if (used != 0xFFFFFFFFu) return static_cast<std::int32_t>(base + std::countr_one(used));
  }
}

void RenumberBundles(EventEditScope& scope, const std::vector<Event*>& events) {
  for (Event* e : events)
    if (e->bundle != 0) e->bundle = static_cast<std::int32_t>(static_cast<std::uint32_t>(e->bundle) | kMarked);
  const Sequence& object = scope.Object();
  std::int32_t next = FindFreeBundle(object, 1);
  for (std::size_t i = 0; i < events.size(); ++i) {
    Event* e = events[i];
    const std::int32_t marked = e->bundle;
    if ((static_cast<std::uint32_t>(marked) & kMarked) == 0) continue;
    bool shared = false;
    for (std::size_t k = i + 1; k < events.size(); ++k)
      if (events[k]->bundle == marked) {
        events[k]->bundle = next;
        shared = true;
      }
    if (!shared) {
      e->bundle = 0;
      continue;
    }
    e->bundle = next;
    next = FindFreeBundle(object, next + 1);
  }
}
