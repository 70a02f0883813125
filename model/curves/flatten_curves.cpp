#include "model/curves/flatten_curves.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/change_stamp.h"
#include "model/curves/curve_cache.h"
#include "model/events/event.h"
#include "model/events/track_event_list.h"
#include "model/sequences/sequence.h"

namespace {

constexpr std::uint8_t kCurvedPointShape = 2;

const Sequence* CurveSequenceOf(const Event* event) {
  if (!event->IsSeq()) return nullptr;
  const DatabaseObject* source = event->GetSource();
  if (source == nullptr || !source->IsSequence()) return nullptr;
  const auto* sequence = static_cast<const Sequence*>(source);
  return sequence->GetKind() == SequenceKind::Curve ? sequence : nullptr;
}

const SourceEvent* NextCurveEvent(const TrackEventList& track, const Event* after) {
  for (const Event* e = after == nullptr ? track.events.First() : track.events.Next(after); e != nullptr;
       e = track.events.Next(e))
    if (CurveSequenceOf(e) != nullptr) return static_cast<const SourceEvent*>(e);
  return nullptr;
}

// A position computed in double precision, truncated; kept to a range in
// which positions can still be added without overflow.
std::int64_t ToPosition(double value) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

std::uint32_t HandleLength(double length) {
  if (!(length < 4294967296.0)) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(length);
}

CurveEntry EntryOf(const PointEvent* point, std::int64_t position) {
  CurveEntry entry{position, point, 0.0f, 0, 0};
  if ((point->flags & event_flags::kPointShapeMask) == kCurvedPointShape) {
    entry.handleAngle = point->handleAngle;
    entry.outHandle = point->outHandle;
    entry.inHandle = point->inHandle;
  }
  return entry;
}

// The handles of a curve-shape point re-shaped for a time axis stretched by s.
void StretchHandles(CurveEntry& entry, double s) {
  const double a = entry.handleAngle;
  double cx = std::cos(a), cy = std::sin(a);
  const double unit = std::hypot(cx, cy);
  if (unit != 0.0) {
    cx /= unit;
    cy /= unit;
  }
  const double outX = cx * entry.outHandle * s, outY = cy * entry.outHandle;
  const double inX = cx * entry.inHandle * s, inY = cy * entry.inHandle;
  const double outLength = std::hypot(outX, outY);
  entry.outHandle = HandleLength(outLength);
  entry.inHandle = HandleLength(std::hypot(inX, inY));
  entry.handleAngle = static_cast<float>(outLength != 0.0 ? std::asin(outY / outLength) : outY);
}

// The Point events of each curve sequence met, in position order, so that
// every span finds its first point by binary search.
class PointIndex {
 public:
  const std::vector<const PointEvent*>& Of(const Sequence& source) {
    auto [it, fresh] = points_.try_emplace(&source);
    if (fresh) {
      it->second.reserve(static_cast<std::size_t>(source.GetEventCount()));
      for (const Event* p = source.FirstEvent(); p != nullptr; p = source.NextEvent(p))
        if (p->Kind() == EventKind::Point) it->second.push_back(static_cast<const PointEvent*>(p));
    }
    return it->second;
  }

 private:
  std::unordered_map<const Sequence*, std::vector<const PointEvent*>> points_;
};

// The points of the span [a, l) of event e.
void AppendSpan(std::vector<CurveEntry>& out, PointIndex& index, const SourceEvent& e, std::int64_t a,
                std::int64_t l) {
  const std::vector<const PointEvent*>& points = index.Of(*CurveSequenceOf(&e));
  const std::int64_t offset = e.sourceOffset, position = e.position;
  const bool stretched = (e.flags & event_flags::kStretched) != 0;
  const double s = e.stretch;
  if (stretched && !(s > 0.0 && std::isfinite(s))) return;  // no mapping into arrangement time

  // Source positions that play inside [a, l], both ends included. A resumed
  // span (a after the event's start) maps its start back through the
  // stretch exactly as the first span does.
  std::int64_t low = offset + a - position, high = offset + l - position;
  if (stretched) {
    low = offset + ToPosition(std::ceil(static_cast<double>(a - position) / s));
    high = offset + ToPosition(std::floor(static_cast<double>(l - position) / s));
  }
  auto first = std::lower_bound(points.begin(), points.end(), low,
                                [](const PointEvent* p, std::int64_t at) { return p->position < at; });
  for (auto it = first; it != points.end() && (*it)->position <= high; ++it) {
    const PointEvent* point = *it;
    const Event* p = point;
    if (!stretched) {
      out.push_back(EntryOf(point, p->position - offset + position));
      continue;
    }
    CurveEntry entry = EntryOf(point, position + ToPosition(static_cast<double>(p->position - offset) * s));
    if ((point->flags & event_flags::kPointShapeMask) == kCurvedPointShape) StretchHandles(entry, s);
    out.push_back(entry);
  }
}

// Drops the suspended events that end at or before a.
void DropFinished(std::vector<const SourceEvent*>& stack, std::int64_t a) {
  while (!stack.empty() && stack.back()->End() <= a) stack.pop_back();
}

}  // namespace

void FlattenCurves(CurveCache& cache, LockToken&, const TrackEventList& track) {
  std::vector<CurveEntry>& out = cache.entries;
  out.clear();
  std::vector<const SourceEvent*> suspended;
  PointIndex index;
  const SourceEvent* e = NextCurveEvent(track, nullptr);
  const SourceEvent* c = e != nullptr ? NextCurveEvent(track, e) : nullptr;
  std::int64_t a = e != nullptr ? e->position : 0;
  while (e != nullptr) {
    if (c == nullptr || e->position < c->position) {
      std::int64_t l = e->End();
      if (c != nullptr && c->position < l) l = c->position;
      if (!e->IsMuted()) AppendSpan(out, index, *e, a, l);
      a = l;
    }
    if (c == nullptr) {
      DropFinished(suspended, a);
      if (suspended.empty()) break;
      e = suspended.back();
      suspended.pop_back();
      continue;
    }
    if (c->End() < e->End()) {
      DropFinished(suspended, a);
      suspended.push_back(e);
      e = c;
    } else {
      DropFinished(suspended, a);
      if (e->End() < c->position && !suspended.empty()) {
        e = suspended.back();
        suspended.pop_back();
        continue;  // the next curve event stays
      }
      e = c;
      a = c->position;
    }
    c = NextCurveEvent(track, e);
  }

  if (out.size() * 4 < out.capacity()) {
    if (out.empty())
      std::vector<CurveEntry>().swap(out);
    else
      out.shrink_to_fit();
  }
  cache.stamp = NextChangeStamp(cache.stamp);
}
