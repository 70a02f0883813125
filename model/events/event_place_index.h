#pragma once
// A coarse index over an object's position-ordered event list, kept by an
// edit scope while it inserts: an anchor every few events, so that the
// place of an event without a near hint is found by a binary search over
// the anchors and a short walk, instead of a walk from the head of the list.
//
// The anchors are pointers to linked events. The scope that owns the index
// is the only editor of its list while it is active (the project lock is
// held exclusively), drops the index at every removal and when it begins or
// ends, and rebuilds it lazily on the next insert that needs it, so no
// anchor outlives its link. Correctness never depends on the anchors: an
// anchor only says where the walk starts, and the walk goes by the list's
// own order.

#include <cstddef>
#include <cstdint>
#include <vector>

struct Event;
class Sequence;

class EventPlaceIndex {
 public:
  // Lists shorter than this are walked from the hint or the head.
  static constexpr std::int32_t kMinIndexedCount = 256;
  // The anchors taken when the index is built: one every kStride events.
  static constexpr std::size_t kStride = 32;
  // A walk longer than this from its anchor puts a new anchor at the place.
  static constexpr std::size_t kSplitWalk = 2 * kStride;

  // Forgets every anchor (any event may be unlinked after this).
  void Clear() noexcept;
  // Whether the object's list is long enough to be worth an index.
  static bool Worthwhile(const Sequence& object) noexcept;

  // The event of object's list before which an event at `at` goes (none: at
  // the end). Builds the index when it has none; where the walk from the
  // anchor was long, the event linked next (Linked) becomes an anchor.
  Event* FindPlace(const Sequence& object, std::int64_t at);
  // Called with each event just linked into the list.
  void Linked(Event* event);

 private:
  static constexpr std::ptrdiff_t kNoPending = -1;

  void Build(const Sequence& object);

  std::vector<Event*> anchors_;
  std::ptrdiff_t pendingAnchorAt_ = kNoPending;
};
