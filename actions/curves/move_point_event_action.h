#pragma once
// Live actions of one Point event dragged in the curve region: moving it
// (position and value) and editing its spline handles. Each keeps the
// point's fields from before the drag and the drag's latest target; every
// drag step writes the target and applies it, so the drag is one undo step.

#include <cstdint>

#include "actions/curves/point_snapshot.h"
#include "actions/edit_action.h"
#include "actions/events/event_places.h"

class PointSnapshotAction : public EditAction {
 public:
  PointEvent& Point() const noexcept { return *event_; }
  const PointEvent& Saved() const noexcept { return *saved_; }
  PointEvent& Target() noexcept { return *target_; }

 protected:
  explicit PointSnapshotAction(PointEvent& event);

  PointEvent* event_;
  PointRecord saved_;
  PointRecord target_;
};

// A drag step that moves the point searches its place by position; one
// that keeps its position changes the value where the point stands. Undo
// and redo put the point back exactly where it stood before and after the
// whole drag, also among events of equal position.
class MovePointEventAction : public PointSnapshotAction {
 public:
  explicit MovePointEventAction(PointEvent& event);

  // One drag step: the position is kept between the neighbouring Point
  // events and within the owner's time range, then applied.
  void MoveTo(LockToken& token, Sequence& owner, std::int64_t position, std::uint32_t value);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void Place(LockToken& token, Sequence& owner, const PointEvent& from, bool dragStep);

  MovedEvents moved_;
};

// The caller writes the new angle and handle lengths into Target() and
// calls DoRedo itself.
class EditSplinePointEventAction : public PointSnapshotAction {
 public:
  explicit EditSplinePointEventAction(PointEvent& event);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void Shape(LockToken& token, Sequence& owner, const PointEvent& from);
};
