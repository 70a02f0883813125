/*
 * Mirrors the points that were selected when the action was built, in value or in time. The set is
 * fixed at construction, so undo works on the same points even if the selection has changed since.
 */
#include "actions/curves/mirror_point_actions.h"

#include <utility>

#include "actions/curves/point_walk.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event_edit_scope.h"

InvertPointEventsAction::InvertPointEventsAction(LockToken&, Sequence& owner) : points_(SelectedPoints(owner)) {
  SetName(GetText(text_id::edit_InvertPointEvents));
}

bool InvertPointEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (PointEvent* p : points_) {
    p->value = kFullPointValue - p->value;
    // A mirrored curve slopes the other way, so the handle angle changes sign with the value.
    if (ShapeOf(*p) == point_shape::kSpline) p->handleAngle = -p->handleAngle;
    scope.EventChanged(p);
  }
  scope.Commit();
  return true;
}

ReversePointEventsAction::ReversePointEventsAction(LockToken&, Sequence& owner) : points_(SelectedPoints(owner)) {
  SetName(GetText(text_id::edit_ReversePointEvents));
}

bool ReversePointEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  // The first and last point are read below, so an empty set has to leave here.
  if (points_.empty()) return true;
  EventEditScope scope(token, owner);
  scope.Begin();
  const std::vector<Event*> events(points_.begin(), points_.end());
  moved_.Remove(scope, events);
  // Positions 10, 14, 30 give the sum 40 and become 30, 26, 10; a second pass gets the same sum
  // and restores them.
  const std::int64_t sum = points_.front()->position + points_.back()->position;
  for (PointEvent* p : points_) {
    p->position = sum - p->position;
    if (ShapeOf(*p) == point_shape::kSpline) {
      std::swap(p->outHandle, p->inHandle);
      p->handleAngle = -p->handleAngle;
    }
  }
  moved_.Insert(scope, events);
  scope.Commit();
  return true;
}
