/*
 * Builds the event scaling action for a value curve by turning its points into sorted breakpoints,
 * and registers the maker through which the model gets it.
 */
#include "actions/tools/tool_object_actions.h"

#include <algorithm>

#include "model/tools/value_curve.h"

namespace {
// Clamped as int before the unsigned cast; otherwise -5 would become 65531 instead of 0.
std::uint16_t ToThousandths(std::int16_t value) {
  return static_cast<std::uint16_t>(std::clamp<int>(value, 0, 1000));
}

std::unique_ptr<UndoItem> MakeUndoItem(LockToken& token, Sequence& object, const ValueCurve& curve) {
  return MakeValueCurveAction(token, object, curve);
}
}  // namespace

std::vector<TransferPoint> TransferCurveOf(const ValueCurve& curve) {
  std::vector<TransferPoint> points;
  points.reserve(std::size_t{curve.Count()} + 2);
  for (std::uint16_t i = 0; i < curve.Count(); ++i)
    points.push_back({ToThousandths(curve.Points()[i].input), ToThousandths(curve.Points()[i].output)});
  // An empty curve gives an empty result; front and back below need at least one point.
  if (points.empty()) return points;
  // Lines run between the points only: before the first and after the last
  // the curve holds their outputs (the table would otherwise extend the end
  // lines beyond 0..1000).
  std::stable_sort(points.begin(), points.end(),
                   [](const TransferPoint& a, const TransferPoint& b) { return a.x < b.x; });
  // Points (200, 300) and (800, 700) gain (0, 300) and (1000, 700), so inputs below 200 give 300
  // and those above 800 give 700.
  if (points.front().x > 0) points.insert(points.begin(), {0, points.front().y});
  if (points.back().x < 1000) points.push_back({1000, points.back().y});
  return points;
}

std::unique_ptr<ScaleEventsAction> MakeValueCurveAction(LockToken& token, Sequence& object, const ValueCurve& curve) {
  const std::vector<TransferPoint> points = TransferCurveOf(curve);
  return std::make_unique<ScaleEventsAction>(token, object, points);
}

void InstallToolObjectActions() noexcept { SetValueCurveActionMaker(&MakeUndoItem); }
