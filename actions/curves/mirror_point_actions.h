#pragma once
// Mirrors the selected Point events: inverting turns each value upside
// down, reversing plays the run of points backwards between its first and
// last position. Each is its own inverse, so undo runs the same step; the
// reversed points go back exactly where the step before took them from.

#include <vector>

#include "actions/edit_action.h"
#include "actions/events/event_places.h"

struct PointEvent;

class InvertPointEventsAction : public EditAction {
 public:
  InvertPointEventsAction(LockToken& token, Sequence& owner);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override { return DoRedo(token, owner); }

 private:
  std::vector<PointEvent*> points_;
};

class ReversePointEventsAction : public EditAction {
 public:
  ReversePointEventsAction(LockToken& token, Sequence& owner);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override { return DoRedo(token, owner); }

 private:
  std::vector<PointEvent*> points_;  // in list order
  MovedEvents moved_;
};
