// The Tracks pane's curve lanes.
#include "regions/tracks/track_curve_lane.h"

#include <algorithm>
#include <cmath>

#include "editor/view/editor_view.h"
#include "model/curves/curve_cache.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

CurvePainter TimeAreaCurveLane(const EditorView& view, bool viewAxis, const Rect& rows) {
  CurvePainter lane;
  lane.left = view.FirstColumn();
  lane.width = view.TimeAreaWidth();
  lane.top = rows.y;
  lane.height = static_cast<std::uint32_t>(std::max(rows.height, 0));
  // Origin and span must come from the same axis, so both follow viewAxis; mixing them would shift
  // or scale the curve against the columns.
  lane.timeOrigin = viewAxis ? view.GetVisibleStart() : view.GetObjectVisibleStart();
  lane.timeSpan = viewAxis ? view.GetVisibleLength() : view.GetObjectVisibleLength();
  return lane;
}

PlayedSpan PlayedSpanOf(const SourceEvent& event) {
  // A flagged event with a zero or negative factor still gets 1.0, since SourceCurveLane divides
  // by it.
  const bool stretched = (event.flags & event_flags::kStretched) != 0 && event.stretch > 0;
  return {event.position, event.length, event.sourceOffset, stretched ? event.stretch : 1.0};
}

std::optional<CurvePainter> SourceCurveLane(const PlayedSpan& span, int from, int to, std::int64_t firstTime,
                                            std::int64_t lastTime, const Rect& rows) {
  const double stretch = span.stretch > 0 ? span.stretch : 1.0;
  const std::int64_t offset = span.sourceOffset;
  // With position 100, length 200, offset 50 and stretch 2, the source ends at 50 + 100 = 150.
  // Object time 200 maps to 50 + 50 = 100, and time 400 maps to 200, which is clamped to 150.
  const std::int64_t end = offset + static_cast<std::int64_t>(std::floor(static_cast<double>(span.length) / stretch));
  const auto sourceTime = [&](std::int64_t time) {
    const auto moved = static_cast<std::int64_t>(std::floor(static_cast<double>(time - span.position) / stretch));
    // The upper bound is raised to the offset for a negative length, because std::clamp needs its
    // bounds in order.
    return std::clamp(offset + moved, offset, std::max(end, offset));
  };
  const std::int64_t first = sourceTime(firstTime), last = sourceTime(lastTime);
  // Past this test the lane's width and time span are both positive.
  if (last <= first || to <= from) return std::nullopt;
  CurvePainter lane;
  lane.left = from;
  lane.width = to - from;
  lane.top = rows.y;
  lane.height = static_cast<std::uint32_t>(std::max(rows.height, 0));
  lane.timeOrigin = first;
  lane.timeSpan = last - first;
  return lane;
}

const Parameter* CurveParameterOf(const Track& track) { return dynamic_cast<const Parameter*>(track.GetParameter()); }

const DeviceMap* CurveDeviceOf(const Track& track) {
  const Track* player = track.FindDeviceTrack();
  return player != nullptr ? dynamic_cast<const DeviceMap*>(player->GetDeviceMap()) : nullptr;
}

bool DrawTrackCurve(CurveCanvas& canvas, LockToken& token, Track& track, CurvePainter lane, const Rect& clip) {
  const CurveCache& curve = track.GetFlattenedCurves(token);
  // The token shows that the caller holds the project lock while the cached points are read.
  if (curve.entries.empty()) return false;
  lane.DrawPoints(canvas, curve.entries, CurveParameterOf(track), CurveDeviceOf(track), clip);
  return true;
}

std::vector<ColumnSpan> UncoveredColumns(int from, int to, std::vector<ColumnSpan> covered) {
  // Sorting the by-value copy lets one pass work and lets the loop stop at the first run starting
  // at or after `to`.
  std::sort(covered.begin(), covered.end(), [](const ColumnSpan& a, const ColumnSpan& b) { return a.from < b.from; });
  std::vector<ColumnSpan> open;
  int x = from;
  for (const ColumnSpan& run : covered) {
    if (run.to <= run.from) continue;
    if (run.from >= to) break;
    if (run.from > x) open.push_back({x, run.from});
    // x is the end of the coverage so far; max keeps a run nested in an earlier one from moving it
    // back. For 0..100 covered by 50..70, 10..30 and 20..40, the open parts are 0..10, 40..50 and
    // 70..100.
    x = std::max(x, run.to);
  }
  if (x < to) open.push_back({x, to});
  return open;
}
