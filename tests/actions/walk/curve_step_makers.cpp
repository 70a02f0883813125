// Steps of the curve actions on Point events: the pen and eraser, moving
// and copying points, value adjustments, mirroring, shapes and splines.
#include "actions/curves/adjust_points_action.h"
#include "actions/curves/draw_curve_action.h"
#include "actions/curves/event_set_actions.h"
#include "actions/curves/mirror_point_actions.h"
#include "actions/curves/move_point_event_action.h"
#include "actions/curves/move_point_events_action.h"
#include "actions/curves/point_shape_actions.h"
#include "actions/curves/transform_to_spline_curve_action.h"
#include "tests/actions/walk/note_rows_table.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

// Builds random but repeatable edits of curves for a walk. A maker picks a curve, and a point
// where it needs one, draws its parameters and returns a step, or nullopt when there is nothing to
// work on. Actions that are complete once constructed go through On; those that are fed by further
// calls go through Live with a callback. The parameters are drawn before the callback is made and
// captured by value, so running it draws nothing more from the walk, but it holds the walk by
// reference and the curve by pointer, and both must outlive it.
Sequence* AnyCurve(WalkContext& walk) { return walk.PickFrom(walk.SequencesOf(SequenceKind::Curve)); }

// The bound is exclusive, so values run from 0 to 0x80000000 inclusive. That top value does not
// fit a signed 32-bit integer, hence the unsigned type.
std::uint32_t AnyValue(WalkContext& walk) { return static_cast<std::uint32_t>(walk.Pick(0x80000001)); }

// The makers of the curve actions that take only the owner.
template <class Action>
StepMaker OnCurve(const char* name) {
  return {name, [](WalkContext& walk) -> std::optional<WalkStep> {
            Sequence* curve = AnyCurve(walk);
            if (curve == nullptr) return std::nullopt;
            return On(*curve, std::make_unique<Action>(walk.token, *curve));
          }};
}

// The filter is what makes the cast valid, since a curve can hold other kinds of event, such as
// markers. A null result stays null through the cast, and callers test for it.
PointEvent* AnyPoint(WalkContext& walk, Sequence& curve) {
  return static_cast<PointEvent*>(walk.AnyEvent(curve, [](const Event& e) { return e.Kind() == EventKind::Point; }));
}

}  // namespace

// Appends to the makers already in the list. The curve makers give up before constructing an
// action when their pick fails, so no half-prepared step reaches the walk.
void AddCurveStepMakers(StepMakers& makers) {
  makers.push_back({"DrawCurveAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence* curve = AnyCurve(walk);
    if (curve == nullptr) return std::nullopt;
    std::vector<std::pair<std::int64_t, std::uint32_t>> strokes;
    std::int64_t x = walk.AnyPosition(*curve);
    for (std::int64_t n = walk.Between(1, 12); n > 0; --n) {
      strokes.push_back({x, AnyValue(walk)});
      // The stroke moves by -256 to 768 and so mostly runs forward, but it can stand still or turn
      // back: a pick of 0 gives -256, 2 gives 0 and 8 gives 768.
      x += (walk.Pick(9) - 2) * 128;
    }
    const auto shape = static_cast<std::uint8_t>(walk.Pick(3));
    const bool thin = walk.OneIn(2);
    return Live(*curve, std::make_unique<DrawCurveAction>(), [&walk, curve, strokes, shape, thin](DrawCurveAction& a) {
      // Backward moves can take a stroke below 0, so the position is clamped here: from 128, a
      // move of -256 gives -128, which is drawn at 0.
      for (auto [at, value] : strokes) a.DrawPoint(walk.token, *curve, std::max<std::int64_t>(at, 0), value, shape);
      // Thinning comes after the loop so that it works on the whole stroke.
      if (thin) a.ThinPoints(walk.token, *curve);
    });
  }});
  makers.push_back({"RemoveEventSetAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence* curve = AnyCurve(walk);
    if (curve == nullptr) return std::nullopt;
    std::vector<std::int64_t> path;
    // The positions are picked independently, so the eraser may jump back and forth or visit a
    // place twice.
    for (std::int64_t n = walk.Between(1, 5); n > 0; --n) path.push_back(walk.AnyPosition(*curve));
    return Live(*curve, std::make_unique<RemoveEventSetAction>(), [&walk, curve, path](RemoveEventSetAction& a) {
      for (std::int64_t at : path) a.EraseTo(walk.token, *curve, at);
    });
  }});
  makers.push_back({"AddEventSetAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    // This action has a form for curves and one for notes. If the chosen kind has no sequence the
    // step is dropped; the other kind is not tried instead.
    if (walk.OneIn(2)) {
      Sequence* curve = AnyCurve(walk);
      if (curve == nullptr) return std::nullopt;
      // The time shift is a multiple of 512 from -4096 to 4096, and the value shift goes up to
      // 0x20000000 either way, a quarter of the value range. Both can be 0 at once.
      return On(*curve, std::make_unique<AddEventSetAction>(walk.token, *curve, (walk.Pick(17) - 8) * 512,
                                                            (walk.Pick(5) - 2) * 0x10000000ll));
    }
    Sequence* notes = walk.PickFrom(walk.SequencesOf(SequenceKind::Notes));
    if (notes == nullptr) return std::nullopt;
    // For notes the vertical shift is counted in rows, from -2 to 2, instead of in curve values.
    return On(*notes, std::make_unique<AddEventSetAction>(walk.token, *notes, (walk.Pick(17) - 8) * 512,
                                                          DrumRows(static_cast<std::int32_t>(walk.Pick(5) - 2))));
  }});
  makers.push_back({"MovePointEventsAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence* curve = AnyCurve(walk);
    if (curve == nullptr) return std::nullopt;
    return On(*curve, std::make_unique<MovePointEventsAction>(walk.token, *curve, (walk.Pick(17) - 8) * 512,
                                                              (walk.Pick(5) - 2) * 0x10000000ll));
  }});
  makers.push_back({"MovePointEventAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence* curve = AnyCurve(walk);
    // AnyPoint needs a real curve, so it is skipped when there is none; the one null test below
    // then covers both a missing curve and a missing point.
    PointEvent* point = curve != nullptr ? AnyPoint(walk, *curve) : nullptr;
    if (point == nullptr) return std::nullopt;
    std::vector<std::pair<std::int64_t, std::uint32_t>> drags;
    // Every drag is offset from the position the point has now, not from the drag before it: with
    // the point at 1000, offsets of 512 and -256 give 1512 and then 744.
    for (std::int64_t n = walk.Between(1, 3); n > 0; --n)
      drags.push_back({point->position + (walk.Pick(17) - 8) * 256, AnyValue(walk)});
    return Live(*curve, std::make_unique<MovePointEventAction>(*point),
                [&walk, curve, drags](MovePointEventAction& a) {
                  for (auto [at, value] : drags) a.MoveTo(walk.token, *curve, at, value);
                });
  }});
  makers.push_back({"EditSplinePointEventAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence* curve = AnyCurve(walk);
    PointEvent* point = curve != nullptr ? AnyPoint(walk, *curve) : nullptr;
    if (point == nullptr) return std::nullopt;
    // Runs from -1.00 to 0.99 in steps of 0.01, as the pick covers 0 to 199.
    const float angle = static_cast<float>(walk.Pick(200) - 100) / 100.0f;
    const auto out = static_cast<std::uint32_t>(walk.Pick(5000));
    const auto in = static_cast<std::uint32_t>(walk.Pick(5000));
    return Live(*curve, std::make_unique<EditSplinePointEventAction>(*point),
                [&walk, curve, angle, out, in](EditSplinePointEventAction& a) {
                  // The new handles are written into the action's target first, because DoRedo is
                  // the call that brings them to the curve.
                  a.Target().handleAngle = angle;
                  a.Target().outHandle = out;
                  a.Target().inHandle = in;
                  a.DoRedo(walk.token, *curve);
                });
  }});
  makers.push_back({"AdjustPointsAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence* curve = AnyCurve(walk);
    if (curve == nullptr) return std::nullopt;
    const std::int64_t target = walk.Pick(0x80000001);
    const auto compress = static_cast<std::int32_t>(walk.Pick(201) - 100);
    // One of five offsets from -0x10000000 to 0x10000000, with 0 in the middle.
    const std::int64_t offset = (walk.Pick(5) - 2) * 0x8000000ll;
    const auto random = static_cast<std::int32_t>(walk.Pick(3) * 20);
    // The seed is drawn here and handed on, so computing again with the same arguments does not
    // depend on how far the walk's generator has moved.
    const std::uint32_t seed = walk.random();
    return Live(*curve, std::make_unique<AdjustPointsAction>(walk.token, *curve),
                [&walk, curve, target, compress, offset, random, seed](AdjustPointsAction& a) {
                  a.Compute(walk.token, *curve, target, compress, offset, random, seed);
                });
  }});
  makers.push_back({"AdjustGainPointsAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence* curve = AnyCurve(walk);
    if (curve == nullptr) return std::nullopt;
    // Gain targets are 0 or below, down to -39, and unlike AdjustPointsAction the compression
    // below has no negative half.
    const double target = -static_cast<double>(walk.Pick(40));
    const auto compress = static_cast<std::int32_t>(walk.Pick(101));
    const double offset = static_cast<double>(walk.Pick(13) - 6);
    const auto random = static_cast<std::int32_t>(walk.Pick(3) * 20);
    const std::uint32_t seed = walk.random();
    return Live(*curve, std::make_unique<AdjustGainPointsAction>(walk.token, *curve),
                [&walk, curve, target, compress, offset, random, seed](AdjustGainPointsAction& a) {
                  a.Compute(walk.token, *curve, target, compress, offset, random, seed);
                });
  }});
  makers.push_back(OnCurve<InvertPointEventsAction>("InvertPointEventsAction"));
  makers.push_back(OnCurve<ReversePointEventsAction>("ReversePointEventsAction"));
  makers.push_back(OnCurve<ResetSplineBackwardTangentAction>("ResetSplineBackwardTangentAction"));
  makers.push_back(OnCurve<ResetSplineForwardTangentAction>("ResetSplineForwardTangentAction"));
  makers.push_back({"ConvertPointEventTypeAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence* curve = AnyCurve(walk);
    if (curve == nullptr) return std::nullopt;
    // The type is 0, 1 or 2, the same range that DrawCurveAction draws for its shape.
    return On(*curve, std::make_unique<ConvertPointEventTypeAction>(walk.token, *curve,
                                                                    static_cast<std::uint8_t>(walk.Pick(3))));
  }});
  makers.push_back({"TransformToSplineCurveAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence* curve = AnyCurve(walk);
    if (curve == nullptr) return std::nullopt;
    const std::int64_t start = walk.AnyPosition(*curve);
    // The length is at least 2048, so the range is not empty; it may still contain no points.
    return On(*curve, std::make_unique<TransformToSplineCurveAction>(walk.token, *curve, start,
                                                                     start + walk.Between(1, 16) * 2048));
  }});
}

}  // namespace tarvik_test
