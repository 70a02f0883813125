#pragma once
// Walks over the Point events of a sequence-class object's list, skipping
// every other kind.

#include <cstdint>
#include <vector>

#include "actions/events/event_action_support.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

inline PointEvent* AsPoint(Event* e) noexcept {
  return e != nullptr && e->Kind() == EventKind::Point ? static_cast<PointEvent*>(e) : nullptr;
}

inline PointEvent* NextPointAfter(const Sequence& owner, const Event* e) noexcept {
  for (Event* n = owner.NextEvent(e); n != nullptr; n = owner.NextEvent(n))
    if (PointEvent* p = AsPoint(n)) return p;
  return nullptr;
}

inline PointEvent* PreviousPointBefore(const Sequence& owner, const Event* e) noexcept {
  for (Event* n = owner.PreviousEvent(e); n != nullptr; n = owner.PreviousEvent(n))
    if (PointEvent* p = AsPoint(n)) return p;
  return nullptr;
}

inline PointEvent* FirstPoint(const Sequence& owner) noexcept {
  for (Event* e = owner.FirstEvent(); e != nullptr; e = owner.NextEvent(e))
    if (PointEvent* p = AsPoint(e)) return p;
  return nullptr;
}

// The first Point event whose position is at least position.
inline PointEvent* FirstPointAtOrAfter(const Sequence& owner, std::int64_t position) noexcept {
  for (PointEvent* p = FirstPoint(owner); p != nullptr; p = NextPointAfter(owner, p))
    if (p->position >= position) return p;
  return nullptr;
}

inline std::uint8_t ShapeOf(const Event& e) noexcept { return e.flags & event_flags::kPointShapeMask; }
inline void SetShape(Event& e, std::uint8_t shape) noexcept {
  e.flags = static_cast<std::uint8_t>((e.flags & ~event_flags::kPointShapeMask) | (shape & event_flags::kPointShapeMask));
}

namespace point_shape {
constexpr std::uint8_t kStep = 0;
constexpr std::uint8_t kLinear = 1;
constexpr std::uint8_t kSpline = 2;
}  // namespace point_shape

// The largest position a point may be moved to: in ticks or in samples.
constexpr std::int64_t kMaxTickPointPosition = 0x1869E0000;
constexpr std::int64_t kMaxSamplePointPosition = 0xF7314000;
constexpr std::uint32_t kFullPointValue = 0x80000000u;

// The selected Point events in list order.
inline std::vector<PointEvent*> SelectedPoints(const Sequence& owner) {
  std::vector<PointEvent*> points;
  for (Event* e : CollectSelectedEvents(owner))
    if (PointEvent* p = AsPoint(e)) points.push_back(p);
  return points;
}
