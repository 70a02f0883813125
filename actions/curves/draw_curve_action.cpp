/*
 * Runs one pen stroke as a live edit whose two sets of points trade places. Each pen step moves
 * the points of newly reached ground into the replaced set and puts its own point straight into
 * the event list, and a thinning pass can then drop redundant ones. Undo collects whatever points
 * the touched range holds at that time, so neither drawing nor thinning keeps a record of the
 * stroke's points.
 */
#include "actions/curves/draw_curve_action.h"

#include "actions/curves/point_stretch.h"
#include "actions/curves/point_walk.h"
#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event_edit_scope.h"

DrawCurveAction::DrawCurveAction() { SetName(GetText(text_id::edit_DrawCurve)); }

DrawCurveAction::~DrawCurveAction() {
  if (IsDone()) {
    DeleteOwnedEvents(replaced_);
  } else {
    for (Event* e : drawn_) Event::Delete(e, false);
  }
}

void DrawCurveAction::DrawPoint(LockToken& token, Sequence& owner, std::int64_t x, std::uint32_t value,
                                std::uint8_t shape) {
  EventEditScope scope(token, owner);
  scope.Begin();
  TakeNewStretch(scope, touched_, x, replaced_);
  if (lastPen_ != kNoPenPosition) {
    // The point at the previous pen position survives unless the pen stayed there. With the last
    // pen at 100 and x at 140, points from 101 to 140 go and 100 stays.
    if (x == lastPen_) DeletePointsIn(scope, x, x + 1);
    else if (x < lastPen_) DeletePointsIn(scope, x, lastPen_);
    else DeletePointsIn(scope, lastPen_ + 1, x + 1);
  }
  lastPen_ = x;
  auto* point = CreateEventOf<PointEvent>();
  point->position = x;
  point->flags = static_cast<std::uint8_t>((shape & event_flags::kPointShapeMask) | event_flags::kSelected);
  point->value = value;
  point->handleAngle = 0.0f;
  point->outHandle = 0;
  point->inHandle = 0;
  scope.Insert(point, nullptr);
  scope.Commit();
}

void DrawCurveAction::ThinPoints(LockToken& token, Sequence& owner) {
  PointEvent* first = FirstPointAtOrAfter(owner, touched_.start);
  if (first == nullptr) return;
  EventEditScope scope(token, owner);
  scope.Begin();
  PointEvent* a = PreviousPointBefore(owner, first);
  // Starting from the point before the range lets the stroke's first point be dropped too.
  if (a == nullptr) a = first;
  PointEvent* b = NextPointAfter(owner, a);
  PointEvent* c = b != nullptr && b->position < touched_.end ? NextPointAfter(owner, b) : nullptr;
  while (c != nullptr) {
    bool drop = false;
    if (a->value == b->value && ShapeOf(*a) < point_shape::kSpline && ShapeOf(*b) < point_shape::kSpline) {
      const bool bothSteps = ShapeOf(*a) == point_shape::kStep && ShapeOf(*b) == point_shape::kStep;
      // A middle point equal to its left neighbour is redundant between steps, but otherwise only
      // if the right one matches as well: linear 5, 5, 9 keeps the middle, where the ramp begins.
      drop = bothSteps || c->value == b->value;
    }
    if (drop) {
      scope.Remove(b);
      Event::Delete(b, false);
    } else {
      a = b;
    }
    if (c->position >= touched_.end) break;
    b = c;
    c = NextPointAfter(owner, b);
  }
  scope.Commit();
}

bool DrawCurveAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (Event* e : replaced_) scope.Remove(e);
  Event* hint = nullptr;
  for (Event* e : drawn_) {
    scope.Insert(e, hint);
    hint = e;
  }
  // The list holds these points again, and the next undo refills the vector from empty.
  drawn_.clear();
  scope.Commit();
  return true;
}

bool DrawCurveAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  PointEvent* p = FirstPointAtOrAfter(owner, touched_.start);
  while (p != nullptr && p->position < touched_.end) {
    // The successor is fetched while p is still in the list.
    PointEvent* next = NextPointAfter(owner, p);
    scope.Remove(p);
    drawn_.push_back(p);
    p = next;
  }
  Event* hint = nullptr;
  for (Event* e : replaced_) {
    scope.Insert(e, hint);
    hint = e;
  }
  scope.Commit();
  return true;
}
