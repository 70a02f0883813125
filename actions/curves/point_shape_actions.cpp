/*
 * Edits selected points in place: each constructor records the fields it is about to overwrite,
 * redo writes the new ones and undo copies the records back. Positions do not change, so the
 * points stay linked and the scope is only told which ones differ. The two tangent resets share
 * one base and differ in the handle member they pass to it.
 */
#include "actions/curves/point_shape_actions.h"

#include "actions/curves/point_walk.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event_edit_scope.h"

ConvertPointEventTypeAction::ConvertPointEventTypeAction(LockToken&, Sequence& owner, std::uint8_t shape)
    : shape_(shape) {
  SetName(GetText(text_id::edit_ConvertPointEventType));
  // Points that already have the target shape get no record, so a selected spline point keeps its
  // handles when the selection is converted to spline.
  for (PointEvent* p : SelectedPoints(owner))
    if (ShapeOf(*p) != shape) records_.push_back({p, ShapeOf(*p), p->handleAngle, p->outHandle, p->inHandle});
}

bool ConvertPointEventTypeAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Record& r : records_) {
    SetShape(*r.point, shape_);
    r.point->handleAngle = 0.0f;
    r.point->outHandle = 0;
    r.point->inHandle = 0;
    scope.EventChanged(r.point);
  }
  scope.Commit();
  return true;
}

bool ConvertPointEventTypeAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Record& r : records_) {
    // SetShape replaces only the shape bits, so undo leaves the other flag bits as they stand now.
    SetShape(*r.point, r.shape);
    r.point->handleAngle = r.handleAngle;
    r.point->outHandle = r.outHandle;
    r.point->inHandle = r.inHandle;
    scope.EventChanged(r.point);
  }
  scope.Commit();
  return true;
}

ResetSplineTangentAction::ResetSplineTangentAction(Sequence& owner, std::uint32_t PointEvent::*handle)
    : handle_(handle) {
  // The member pointer picks inHandle or outHandle here and again in Write, so both must use the
  // same one.
  for (PointEvent* p : SelectedPoints(owner))
    if (ShapeOf(*p) == point_shape::kSpline) records_.push_back({p, p->*handle});
}

void ResetSplineTangentAction::Write(LockToken& token, Sequence& owner, bool reset) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Record& r : records_) {
    r.point->*handle_ = reset ? 0 : r.length;
    scope.EventChanged(r.point);
  }
  scope.Commit();
}

bool ResetSplineTangentAction::DoRedo(LockToken& token, Sequence& owner) {
  Write(token, owner, true);
  return true;
}

bool ResetSplineTangentAction::DoUndo(LockToken& token, Sequence& owner) {
  Write(token, owner, false);
  return true;
}

ResetSplineBackwardTangentAction::ResetSplineBackwardTangentAction(LockToken&, Sequence& owner)
    : ResetSplineTangentAction(owner, &PointEvent::inHandle) {
  SetName(GetText(text_id::edit_ResetSplineBackwardTangent));
}

ResetSplineForwardTangentAction::ResetSplineForwardTangentAction(LockToken&, Sequence& owner)
    : ResetSplineTangentAction(owner, &PointEvent::outHandle) {
  SetName(GetText(text_id::edit_ResetSplineForwardTangent));
}
