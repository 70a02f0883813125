#pragma once
// One stroke of the curve pen, a live action: every pen step takes the
// Point events of the newly touched stretch out of the list (kept for
// undo), deletes the stroke's own points between the previous pen position
// and this one and puts one new point at the pen. The stroke's points are
// the only points of the touched range while the action is done.

#include <cstdint>
#include <limits>
#include <vector>

#include "actions/curves/touched_range.h"
#include "actions/edit_action.h"

struct Event;

class DrawCurveAction : public EditAction {
 public:
  static constexpr std::int64_t kNoPenPosition = std::numeric_limits<std::int64_t>::max();

  DrawCurveAction();
  ~DrawCurveAction() override;

  // One pen step at position with the value; shape 0 (step) or 1 (linear).
  void DrawPoint(LockToken& token, Sequence& owner, std::int64_t position, std::uint32_t value, std::uint8_t shape);
  // At the end of a step or linear stroke: drops the stroke's points that
  // do not change the curve.
  void ThinPoints(LockToken& token, Sequence& owner);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const TouchedRange& Touched() const noexcept { return touched_; }
  std::int64_t LastPenPosition() const noexcept { return lastPen_; }

 private:
  std::vector<Event*> drawn_;     // owned while undone
  std::vector<Event*> replaced_;  // owned while done, in position order
  TouchedRange touched_;
  std::int64_t lastPen_ = kNoPenPosition;
};
