#pragma once
// A Point record outside every list that holds a copy of another point's
// fields; it goes back to the Point pool with its owner.

#include <memory>

#include "model/events/event.h"

struct PointRecordDeleter {
  void operator()(PointEvent* point) const noexcept { Event::Delete(point, false); }
};
using PointRecord = std::unique_ptr<PointEvent, PointRecordDeleter>;

inline PointRecord SnapshotOf(const PointEvent& point) {
  return PointRecord(static_cast<PointEvent*>(Event::Clone(&point)));
}
