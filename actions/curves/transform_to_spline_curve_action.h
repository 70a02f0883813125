#pragma once
// Replaces the Point events of a position range by fewer spline points
// whose handles follow the replaced run: a least-squares cubic fit in the
// (position, value >> 15) space, split at the worst point until every
// piece fits and none runs backwards in time. A spline point just before
// or after the range joins the fit and keeps its angle. Each fitted point
// takes the place of the point it was fitted from, and undo puts the
// replaced points back exactly where they stood (at a jump, the order of
// the points at one position decides the value).

#include <cstdint>
#include <vector>

#include "actions/curves/bezier_fit.h"
#include "actions/edit_action.h"
#include "actions/events/event_places.h"

struct Event;
struct PointEvent;

class TransformToSplineCurveAction : public EditAction {
 public:
  static constexpr double kFitError = 500000.0;

  TransformToSplineCurveAction(LockToken& token, Sequence& owner, std::int64_t start, std::int64_t end);
  ~TransformToSplineCurveAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  bool Empty() const noexcept { return replaced_.empty(); }
  const std::vector<PointEvent*>& Replaced() const noexcept { return replaced_; }
  // The fitted points; slots of points the fit dropped are none.
  const std::vector<PointEvent*>& Fitted() const noexcept { return fitted_; }

 private:
  void Collect(Sequence& owner, std::int64_t start, std::int64_t end);
  void FitCubic(std::size_t first, std::size_t last, Vec2 t1, Vec2 t2, double error);
  bool FitOnePiece(std::size_t first, std::size_t last, Vec2 t1, Vec2 t2, double error, std::size_t& split);
  void FitTwoPoints(std::size_t first, std::size_t last, Vec2 t1, Vec2 t2);
  void StoreSegment(const Bezier& curve, std::size_t first, std::size_t last);
  void Append(PointEvent* source);

  std::vector<PointEvent*> replaced_;  // owned while done
  std::vector<PointEvent*> fitted_;    // owned while not done
  std::vector<PointEvent*> origins_;   // the replaced point each fitted one copies
  std::vector<Event*> replacedEvents_;  // replaced_, for the places
  EventPlaces replacedPlaces_;          // taken by the redo, for the undo
  std::vector<Vec2> points_;           // during construction only
  bool startAngleFree_ = true;
  bool endAngleFree_ = true;
  float leadingAngle_ = 0.0f;
  float trailingAngle_ = 0.0f;
};
