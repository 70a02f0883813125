/*
 * Takes Point events out of a position range, to be kept in list order or deleted.
 */
#include "actions/curves/point_stretch.h"

#include "actions/curves/point_walk.h"
#include "model/events/event_edit_scope.h"

namespace {
std::vector<Event*> RemovePointsIn(EventEditScope& scope, std::int64_t lo, std::int64_t hi) {
  const Sequence& owner = scope.Object();
  std::vector<Event*> taken;
  PointEvent* p = FirstPointAtOrAfter(owner, lo);
  while (p != nullptr && p->position < hi) {
    PointEvent* next = NextPointAfter(owner, p);
    scope.Remove(p);
    taken.push_back(p);
    p = next;
  }
  return taken;
}
}  // namespace

void TakeNewStretch(EventEditScope& scope, TouchedRange& range, std::int64_t x, std::vector<Event*>& kept) {
  std::int64_t lo = 0, hi = 0;
  if (!range.NewStretch(x, lo, hi)) return;
  std::vector<Event*> taken = RemovePointsIn(scope, lo, hi);
  // With [100, 200) touched, a step at 50 takes [50, 100) to the front and one at 250 takes [200,
  // 251) to the back; Grow comes later because this test needs the old start.
  if (!range.Empty() && x < range.start) kept.insert(kept.begin(), taken.begin(), taken.end());
  else kept.insert(kept.end(), taken.begin(), taken.end());
  range.Grow(x);
}

void DeletePointsIn(EventEditScope& scope, std::int64_t lo, std::int64_t hi) {
  for (Event* e : RemovePointsIn(scope, lo, hi)) Event::Delete(e, false);
}
