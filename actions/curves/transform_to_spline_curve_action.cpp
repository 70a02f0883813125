/*
 * Builds a spline replacement for a run of points at construction and swaps it with the originals
 * on redo and undo. Collect copies the run into points_, fitted_ and origins_, which share their
 * indices; FitCubic then splits the run into pieces, and StoreSegment or FitTwoPoints writes the
 * handles into the copies that remain. The list itself is not changed until DoRedo, so a run too
 * short to fit leaves an action that does nothing.
 */
#include "actions/curves/transform_to_spline_curve_action.h"

#include <cmath>

#include "actions/curves/point_walk.h"
#include "model/events/event_edit_scope.h"

namespace {
std::uint32_t HandleLength(double length) {
  // The negated test also sends NaN to 0, and the cap avoids a conversion that would not fit 32
  // bits.
  if (!(length > 0.0)) return 0;
  return length >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(length);
}

float AngleOf(Vec2 from, Vec2 to) {
  const double length = (to - from).Length();
  // The slope against the time axis in radians: from (0, 0) to (3, 4) the length is 5 and
  // asin(0.8) is about 0.927. Two equal points give 0 instead of a division by zero.
  return length == 0.0 ? 0.0f : static_cast<float>(std::asin((to.y - from.y) / length));
}

Vec2 PointOf(const PointEvent& p) {
  // Dropping 15 bits maps kFullPointValue to 65536.
  return {static_cast<double>(p.position), static_cast<double>(p.value >> 15)};
}
}  // namespace

TransformToSplineCurveAction::TransformToSplineCurveAction(LockToken& token, Sequence& owner, std::int64_t start,
                                                           std::int64_t end) {
  SetName(L"Transform to spline curve");
  EventEditScope scope(token, owner);
  scope.Begin();
  Collect(owner, start, end);
  const std::size_t m = fitted_.size();
  if (m >= 2) {
    const Vec2 t1 = startAngleFree_ ? Normalise(points_[1] - points_[0])
                                    : Vec2{std::cos(leadingAngle_), std::sin(leadingAngle_)};
    // t2 points from the last point back into the run, so the direction of the recorded angle is
    // negated in both parts; an angle of 0 gives (-1, 0).
    const Vec2 t2 = endAngleFree_ ? Normalise(points_[m - 2] - points_[m - 1])
                                  : Vec2{-std::cos(trailingAngle_), -std::sin(trailingAngle_)};
    FitCubic(0, m - 1, t1, t2, kFitError);
  }
  points_.clear();
  points_.shrink_to_fit();
  replacedEvents_.assign(replaced_.begin(), replaced_.end());
  scope.Commit();
}

TransformToSplineCurveAction::~TransformToSplineCurveAction() {
  for (PointEvent* p : IsDone() ? replaced_ : fitted_)
    if (p != nullptr) Event::Delete(p, false);
}

void TransformToSplineCurveAction::Append(PointEvent* source) {
  points_.push_back(PointOf(*source));
  fitted_.push_back(static_cast<PointEvent*>(Event::Clone(source)));
  origins_.push_back(source);
}

void TransformToSplineCurveAction::Collect(Sequence& owner, std::int64_t start, std::int64_t end) {
  PointEvent* p = FirstPointAtOrAfter(owner, start);
  if (p == nullptr) return;
  if (PointEvent* q = PreviousPointBefore(owner, p); q != nullptr && ShapeOf(*q) == point_shape::kSpline) {
    p = q;
    startAngleFree_ = false;
    leadingAngle_ = q->handleAngle;
  }
  std::size_t n = 0;
  PointEvent* after = p;
  // For [100, 200) with spline points at 90 and 210 and others at 120 and 150, this counts 90, 120
  // and 150, and the test below adds 210, so n is 4.
  for (; after != nullptr && after->position < end; after = NextPointAfter(owner, after)) ++n;
  if (after != nullptr && ShapeOf(*after) == point_shape::kSpline) {
    ++n;
    endAngleFree_ = false;
    trailingAngle_ = after->handleAngle;
  }
  if (n < 2) {
    startAngleFree_ = endAngleFree_ = true;
    return;
  }
  points_.reserve(n);
  replaced_.reserve(n);
  replaced_.push_back(p);
  Append(p);
  p = NextPointAfter(owner, p);
  for (std::size_t i = 1; i < n && p != nullptr;) {
    replaced_.push_back(p);
    ++i;
    if (p->position > fitted_.back()->position) {
      Append(p);
    } else {
      // A vertical jump: of the points at one position only the first and
      // the last stay, and the last only when it changes the value.
      for (PointEvent* next = NextPointAfter(owner, p); i < n && next != nullptr && next->position == p->position;
           next = NextPointAfter(owner, p)) {
        p = next;
        replaced_.push_back(p);
        ++i;
      }
      // With heights 10, 40 and 70 at one position, 10 is already stored, 40 is only replaced and
      // 70 is appended.
      if (PointOf(*p).y != points_.back().y) Append(p);
    }
    p = NextPointAfter(owner, p);
  }
}

void TransformToSplineCurveAction::FitCubic(std::size_t first, std::size_t last, Vec2 t1, Vec2 t2, double error) {
  // The pieces still to fit, worked through without recursion so that a
  // long run that splits often needs no deep stack.
  struct Piece {
    std::size_t first, last;
    Vec2 t1, t2;
  };
  std::vector<Piece> pending{{first, last, t1, t2}};
  while (!pending.empty()) {
    const Piece piece = pending.back();
    pending.pop_back();
    if (piece.last - piece.first == 1) {
      FitTwoPoints(piece.first, piece.last, piece.t1, piece.t2);
      continue;
    }
    std::size_t split = 0;
    if (FitOnePiece(piece.first, piece.last, piece.t1, piece.t2, error, split)) continue;
    // The mean of the two steps around split, aimed backwards: neighbours at (0, 0) and (4, 2)
    // give (-2, -1) before normalising. The left piece ends on it and the right one starts on its
    // negative, so both meet along one line. split must lie strictly inside the piece, as both
    // neighbours are read.
    const Vec2 centre = Normalise(((points_[split - 1] - points_[split]) + (points_[split] - points_[split + 1])) * 0.5);
    pending.push_back({split, piece.last, -centre, piece.t2});
    pending.push_back({piece.first, split, piece.t1, centre});
  }
}

void TransformToSplineCurveAction::FitTwoPoints(std::size_t first, std::size_t last, Vec2 t1, Vec2 t2) {
  const Vec2 p0 = points_[first], p3 = points_[last];
  // For ends 300 apart the handles are tried at 100, 50, 25 and 12.5 before the straight piece is
  // taken.
  const double d = (p3 - p0).Length() / 3.0;
  t1 = ScaleVector(t1, d);
  t2 = ScaleVector(t2, d);
  for (int attempt = 0; attempt < 4; ++attempt) {
    const Bezier curve{p0, p0 + t1, p3 + t2, p3};
    if (IsTimeMonotonic(curve)) {
      StoreSegment(curve, first, last);
      return;
    }
    t1 = t1 * 0.5;
    t2 = t2 * 0.5;
  }
  // A straight piece. Its ends still take the angles of its tangents: the
  // angle of a junction also aims the handle of the piece on its other
  // side, which was fitted along the same tangent, and a stale angle there
  // would turn that handle backwards in time.
  PointEvent& head = *fitted_[first];
  PointEvent& tail = *fitted_[last];
  head.outHandle = 0;
  tail.inHandle = 0;
  if (first > 0 || startAngleFree_) head.handleAngle = AngleOf({}, t1);
  if (last == fitted_.size() - 1 && endAngleFree_) tail.handleAngle = AngleOf(t2, {});
  SetShape(head, point_shape::kSpline);
  SetShape(tail, point_shape::kSpline);
}

bool TransformToSplineCurveAction::FitOnePiece(std::size_t first, std::size_t last, Vec2 t1, Vec2 t2, double error,
                                               std::size_t& split) {
  std::vector<double> u;
  ChordLengthParameterize(points_, first, last, u);
  Bezier curve = GenerateBezier(points_, first, last, u, t1, t2);
  FitError fit = ComputeMaxError(points_, first, last, curve, u);
  split = fit.split;
  if (fit.maxError < error) {
    // A close fit that runs backwards in time is refused, and FitCubic splits it.
    if (!IsTimeMonotonic(curve)) return false;
    StoreSegment(curve, first, last);
    return true;
  }
  // Refitting is tried only below error squared, 2.5e11 for kFitError; a worse curve is split at
  // once.
  if (!(fit.maxError < error * error)) return false;
  for (int iteration = 0; iteration < 4; ++iteration) {
    for (std::size_t i = first; i <= last; ++i) u[i] = NewtonRaphsonRootFind(curve, points_[i], u[i]);
    curve = GenerateBezier(points_, first, last, u, t1, t2);
    fit = ComputeMaxError(points_, first, last, curve, u);
    split = fit.split;
    if (fit.maxError < error) {
      if (!IsTimeMonotonic(curve)) return false;
      StoreSegment(curve, first, last);
      return true;
    }
  }
  return false;
}

void TransformToSplineCurveAction::StoreSegment(const Bezier& curve, std::size_t first, std::size_t last) {
  // Dropped points leave null slots rather than shrinking the vector, which keeps the indices of
  // origins_ and of the pieces still pending valid.
  for (std::size_t i = first + 1; i < last; ++i) {
    if (fitted_[i] != nullptr) Event::Delete(fitted_[i], false);
    fitted_[i] = nullptr;
  }
  PointEvent& head = *fitted_[first];
  head.outHandle = HandleLength((curve[1] - curve[0]).Length());
  // A junction gets its angle from the piece that starts there; the run's outer ends take one only
  // when free.
  if (first > 0 || startAngleFree_) head.handleAngle = AngleOf(curve[0], curve[1]);
  SetShape(head, point_shape::kSpline);
  PointEvent& tail = *fitted_[last];
  tail.inHandle = HandleLength((curve[3] - curve[2]).Length());
  if (last == fitted_.size() - 1 && endAngleFree_) tail.handleAngle = AngleOf(curve[2], curve[3]);
  SetShape(tail, point_shape::kSpline);
}

bool TransformToSplineCurveAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  replacedPlaces_.Capture(owner, replacedEvents_);
  scope.SetKeepOrder(true);
  for (std::size_t i = 0; i < fitted_.size(); ++i)
    if (fitted_[i] != nullptr) scope.Insert(fitted_[i], origins_[i]);
  scope.SetKeepOrder(false);
  // The old points leave last because they serve as anchors for the inserts.
  for (PointEvent* p : replaced_) scope.Remove(p);
  scope.Commit();
  return true;
}

bool TransformToSplineCurveAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (PointEvent* p : fitted_)
    if (p != nullptr) scope.Remove(p);
  replacedPlaces_.Restore(scope, false);
  scope.Commit();
  return true;
}
