/*
 * Gives curve tests a child sequence of curve kind, with short ways to fill it, act on it and read
 * it back. Point and ClearCurve edit through committed edit scopes and so bypass PerformAction,
 * while Do hands an action to the sequence, whose own history UndoCurve and RedoCurve then step.
 * CurveEvents walks the list in sequence order and Positions and Values derive from it, so tests
 * compare order as well as content.
 */
#pragma once
// A curve sequence under the test arrangement, with helpers that place
// Point events and run actions through the curve's own history.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/events/event.h"
#include "tests/actions/action_fixture.h"

namespace tarvik_test {

class CurveTest : public ActionTest {
 protected:
  CurveTest() : curve(NewChild<Sequence>()) { curve->SetKind(SequenceKind::Curve); }

  PointEvent* Point(std::int64_t position, std::uint32_t value, std::uint8_t shape = 0, bool selected = false) {
    auto* p = CreateEventOf<PointEvent>();
    p->position = position;
    p->value = value;
    p->flags = shape;
    if (selected) p->flags |= event_flags::kSelected;
    EventEditScope scope(token, *curve);
    scope.Begin();
    scope.Insert(p, nullptr);
    scope.Commit();
    return p;
  }
  PointEvent* Spline(std::int64_t position, std::uint32_t value, float angle, std::uint32_t out, std::uint32_t in,
                     bool selected = false) {
    // Shape 2 in the low flag bits marks a spline point; its handles are written after Point has
    // already committed the event.
    PointEvent* p = Point(position, value, 2, selected);
    p->handleAngle = angle;
    p->outHandle = out;
    p->inHandle = in;
    return p;
  }
  template <class T>
  T* Do(std::unique_ptr<T> action) {
    // Taken before ownership passes on, so that a test can go on driving the action, for instance
    // with DrawPoint or MoveTo, after it was performed.
    T* raw = action.get();
    curve->PerformAction(token, std::move(action));
    return raw;
  }
  void ClearCurve() {
    EventEditScope scope(token, *curve);
    scope.Begin();
    // Asks for the first event afresh on each pass, since the removed one is deleted at once and
    // cannot lead to its successor.
    while (Event* e = curve->FirstEvent()) {
      scope.Remove(e);
      Event::Delete(e, true);
    }
    scope.Commit();
  }
  bool UndoCurve() { return curve->History().Undo(); }
  bool RedoCurve() { return curve->History().Redo(); }

  std::vector<Event*> CurveEvents() const {
    std::vector<Event*> events;
    for (Event* e = curve->FirstEvent(); e != nullptr; e = curve->NextEvent(e)) events.push_back(e);
    return events;
  }
  std::vector<std::int64_t> Positions() const {
    std::vector<std::int64_t> positions;
    for (Event* e : CurveEvents()) positions.push_back(e->position);
    return positions;
  }
  std::vector<std::uint32_t> Values() const {
    std::vector<std::uint32_t> values;
    // Events of other kinds are skipped, so an index here matches one in Positions as long as the
    // curve holds nothing but points.
    for (Event* e : CurveEvents())
      if (e->Kind() == EventKind::Point) values.push_back(static_cast<PointEvent*>(e)->value);
    return values;
  }

  Sequence* curve;
};

}  // namespace tarvik_test
