#pragma once
// Builders of automation curves for tests and benchmarks: curve sequences
// with Point events, and curve events that play them on a track.

#include <cstdint>

#include "core/project_lock.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace tarvik_test {

enum PointShape : std::uint8_t { kStep = 0, kLinear = 1, kCurve = 2 };

struct PointSpec {
  std::int64_t position;
  std::uint32_t value;
  std::uint8_t shape = kLinear;
  float angle = 0.0f;
  std::uint32_t outHandle = 0;
  std::uint32_t inHandle = 0;
};

inline void SetPoint(PointEvent& p, const PointSpec& spec) {
  p.position = spec.position;
  p.value = spec.value;
  p.flags = spec.shape;
  p.handleAngle = spec.angle;
  p.outHandle = spec.outHandle;
  p.inHandle = spec.inHandle;
}

inline PointEvent* MakePoint(const PointSpec& spec) {
  auto* p = CreateEventOf<PointEvent>();
  SetPoint(*p, spec);
  return p;
}

// A curve sequence below parent.
inline Sequence* MakeCurveSequence(LockToken& token, DatabaseObject& parent) {
  auto* sequence = new Sequence(token);
  sequence->SetKind(SequenceKind::Curve);
  sequence->AttachChild(token, parent, nullptr);
  return sequence;
}

inline void AddPoints(LockToken& token, Sequence& sequence, std::initializer_list<PointSpec> points) {
  EventEditScope scope(token, sequence);
  scope.Begin();
  Event* hint = nullptr;
  for (const PointSpec& spec : points) {
    Event* p = MakePoint(spec);
    scope.Insert(p, hint);
    hint = p;
  }
  scope.Commit();
}

// count points from 0, every step positions, values from value(i).
template <class ValueOf>
void AddPointRun(LockToken& token, Sequence& sequence, std::int64_t count, std::int64_t step, ValueOf value,
                 std::uint8_t shape = kLinear) {
  EventEditScope scope(token, sequence);
  scope.Begin();
  Event* hint = nullptr;
  for (std::int64_t i = 0; i < count; ++i) {
    Event* p = MakePoint({i * step, value(i), shape});
    scope.Insert(p, hint);
    hint = p;
  }
  scope.Commit();
}

struct CurveEventSpec {
  Sequence* source;
  std::int64_t position;
  std::int64_t length;
  std::int64_t offset = 0;
  double stretch = 1.0;
  bool muted = false;
};

// A Seq event of the owner (an arrangement) on track playing the source.
inline SourceEvent* AddCurveEvent(LockToken& token, Sequence& owner, TrackEventList& track,
                                  const CurveEventSpec& spec) {
  auto* e = CreateEventOf<SourceEvent>();
  e->Set(spec.position, spec.length, spec.offset, spec.stretch, spec.source, &track);
  if (spec.muted) e->flags |= event_flags::kMuted;
  EventEditScope scope(token, owner);
  scope.Begin();
  scope.Insert(e, nullptr);
  scope.Commit();
  return e;
}

}  // namespace tarvik_test
