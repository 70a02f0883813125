/*
 * Rewrites the points of a curve sequence by fitting splines, flattening spline segments into line
 * points, or resampling a stretch at the grid lines. Each command takes the time selection as its
 * range and, when that is empty, derives one or more from the selected points. The two commands
 * that build new points sample the old curve first and hold the results outside the sequence. Only
 * then does Replace delete old points and add the new ones within one compound, because sampling
 * reads the very points about to go.
 */
#include "editor/makers/curve_transforms.h"

#include <memory>
#include <utility>
#include <vector>

#include "actions/compound_action.h"
#include "actions/curves/move_point_event_action.h"
#include "actions/curves/transform_to_spline_curve_action.h"
#include "actions/events/delete_events_action.h"
#include "actions/events/new_event_action.h"
#include "model/curves/curve_segment.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"

namespace {

constexpr std::uint8_t kBar = 0, kLine = 1, kSpline = 2;

PointEvent* AsPoint(Event* e) { return e != nullptr && e->Kind() == EventKind::Point ? static_cast<PointEvent*>(e) : nullptr; }
std::uint8_t ShapeOf(const PointEvent& p) { return p.flags & event_flags::kPointShapeMask; }

PointEvent* NextPoint(const Sequence& s, const Event* e) {
  for (Event* n = s.NextEvent(e); n != nullptr; n = s.NextEvent(n))
    if (PointEvent* p = AsPoint(n)) return p;
  return nullptr;
}
PointEvent* PreviousPoint(const Sequence& s, const Event* e) {
  for (Event* n = s.PreviousEvent(e); n != nullptr; n = s.PreviousEvent(n))
    if (PointEvent* p = AsPoint(n)) return p;
  return nullptr;
}
PointEvent* FirstPoint(const Sequence& s) {
  for (Event* e = s.FirstEvent(); e != nullptr; e = s.NextEvent(e))
    if (PointEvent* p = AsPoint(e)) return p;
  return nullptr;
}
// The last point at or before the position; none when every point lies
// after it.
PointEvent* LastPointAtOrBefore(const Sequence& s, std::int64_t position) {
  PointEvent* last = nullptr;
  // The early stop relies on events being ordered by position. Among points sharing a position the
  // last one wins, which is the one whose segment runs on from there.
  for (Event* e = s.FirstEvent(); e != nullptr && e->position <= position; e = s.NextEvent(e))
    if (PointEvent* p = AsPoint(e)) last = p;
  return last;
}

struct SelectedPoints {
  PointEvent* first = nullptr;
  PointEvent* last = nullptr;
};

// Both ends are null when nothing is selected and equal for a single selected point. Unselected
// points may lie between them, so the callers treat the whole span as the range.
SelectedPoints FindSelectedPoints(const Sequence& s) {
  SelectedPoints found;
  for (Event* e = s.FirstEvent(); e != nullptr; e = s.NextEvent(e)) {
    PointEvent* p = AsPoint(e);
    if (p == nullptr || !p->IsSelected()) continue;
    if (found.first == nullptr) found.first = p;
    found.last = p;
  }
  return found;
}

PointEvent* MakePoint(std::int64_t position, std::uint32_t value, std::uint8_t shape) {
  auto* p = CreateEventOf<PointEvent>();
  p->position = position;
  p->value = value;
  p->flags = shape;
  p->handleAngle = 0.0f;
  p->outHandle = 0;
  p->inHandle = 0;
  return p;
}

void DeleteNewPoints(std::vector<Event*>& points) {
  for (Event* e : points) Event::Delete(e, false);
  points.clear();
}

// The compound of a replacement: the spline point before the range loses
// its forward tangent, the old points go and the new ones come.
void Replace(LockToken& token, Sequence& s, const wchar_t* name, PointEvent* splineBefore, std::vector<Event*> removed,
             std::vector<Event*> made) {
  CompoundAction* compound = PerformCompoundAction(s, token);
  // No action has taken over the new points yet, so they must be freed here.
  if (compound == nullptr) {
    DeleteNewPoints(made);
    return;
  }
  compound->SetName(name);
  // Callers take splineBefore from before the range and the removed points from its start on, so
  // the point edited here is not among those deleted next.
  if (splineBefore != nullptr) {
    auto edit = std::make_unique<EditSplinePointEventAction>(*splineBefore);
    edit->Target().outHandle = 0;
    compound->PerformAndAppend(token, s, std::move(edit));
  }
  if (!removed.empty()) compound->PerformAndAppend(token, s, DeleteEventsAction::FromList(s, std::move(removed)));
  compound->PerformAndAppend(token, s, std::make_unique<NewEventsAction>(std::move(made)));
}

}  // namespace

void TransformToSplineCurve(LockToken& token, Sequence& s) {
  if (s.GetSelectionStart() != s.GetSelectionEnd()) {
    s.PerformAction(token,
                    std::make_unique<TransformToSplineCurveAction>(token, s, s.GetSelectionStart(), s.GetSelectionEnd()));
    return;
  }
  // Ranges are gathered before anything is performed, so the walk does not cross a sequence
  // already altered.
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  for (Event* e = s.FirstEvent(); e != nullptr;) {
    PointEvent* start = AsPoint(e);
    if (start == nullptr || !start->IsSelected()) {
      e = s.NextEvent(e);
      continue;
    }
    PointEvent* last = start;
    Event* n = s.NextEvent(e);
    // A run continues across events that are not points and ends at the first unselected point,
    // where the outer walk resumes.
    for (; n != nullptr; n = s.NextEvent(n)) {
      PointEvent* p = AsPoint(n);
      if (p == nullptr) continue;
      if (!p->IsSelected()) break;
      last = p;
    }
    // A run needs two different positions, so a lone point gives no range. The end is one past the
    // last point: points at 0 and 960 give 0 to 961.
    if (last->position > start->position) ranges.emplace_back(start->position, last->position + 1);
    e = n;
  }
  if (ranges.empty()) return;
  CompoundAction* compound = PerformCompoundAction(s, token);
  if (compound == nullptr) return;
  compound->SetName(L"Transform to spline curve");
  for (const auto& [from, to] : ranges)
    compound->PerformAndAppend(token, s, std::make_unique<TransformToSplineCurveAction>(token, s, from, to));
}

void TransformSplineCurveToLines(LockToken& token, Sequence& s, int gridCode) {
  std::int64_t start = s.GetSelectionStart(), end = s.GetSelectionEnd();
  if (start == end) {
    const SelectedPoints selected = FindSelectedPoints(s);
    if (selected.first == nullptr) return;
    start = selected.first->position;
    // A spline segment leading into the first selected point is included, but the point it leaves
    // from is kept. With that point at 0 and the first selected one at 960, start becomes 1.
    if (const PointEvent* before = PreviousPoint(s, selected.first); before != nullptr && ShapeOf(*before) == kSpline)
      start = before->position + 1;
    end = selected.last->position + 1;
    if (const PointEvent* after = NextPoint(s, selected.last); after != nullptr && after->position - 1 > end)
      end = after->position - 1;
  }
  if (end <= start) return;
  // The point at or before start governs the curve at start, so sampling begins from it even when
  // it lies outside the range and stays.
  PointEvent* walk = LastPointAtOrBefore(s, start);
  if (walk == nullptr) walk = FirstPoint(s);
  std::vector<Event*> splines;
  for (PointEvent* p = walk; p != nullptr && p->position <= end; p = NextPoint(s, p))
    if (ShapeOf(*p) == kSpline && p->position >= start) splines.push_back(p);
  if (splines.empty()) return;

  std::vector<Event*> made;
  const std::int64_t step = GridCodeToLength(gridCode);
  for (PointEvent* p = walk; p != nullptr && p->position <= end; p = NextPoint(s, p)) {
    if (ShapeOf(*p) != kSpline) continue;
    PointEvent* next = NextPoint(s, p);
    // With no later position to run to there is no segment to sample, so one line point takes over
    // the value.
    if (next == nullptr || next->position <= p->position) {
      made.push_back(MakePoint(p->position, p->value, kLine));
      continue;
    }
    CurveSegment segment;
    segment.minStep = step;
    segment.valueStep = 0x800000;
    segment.SetFromPoints(p, next);
    std::int64_t x = p->position;
    if (!segment.Advance(x)) continue;
    // When start is one past a kept spline point, x still sits on that point. Moving to the end of
    // the first step avoids placing a new point on top of it.
    if (x < start) {
      x = segment.stepEnd;
      if (!segment.Advance(x)) continue;
    }
    while (x < next->position) {
      made.push_back(MakePoint(x, segment.stepStartValue, kLine));
      x = segment.stepEnd;
      if (!segment.Advance(x)) break;
    }
  }
  if (made.empty()) return;
  PointEvent* before = LastPointAtOrBefore(s, start - 1);
  Replace(token, s, L"Transform spline curve to lines",
          before != nullptr && ShapeOf(*before) == kSpline ? before : nullptr, std::move(splines), std::move(made));
}

void TransformToGridAlignedPoints(LockToken& token, Sequence& s, const Track* track, int gridCode) {
  std::int64_t start = s.GetSelectionStart(), end = s.GetSelectionEnd();
  if (start == end) {
    const SelectedPoints selected = FindSelectedPoints(s);
    if (selected.first == nullptr) return;
    start = selected.first->position;
    if (const PointEvent* before = PreviousPoint(s, selected.first)) {
      // A bar holds its value up to the next point, so the stretch after it needs no resampling;
      // other shapes move towards the selected point and do.
      if (ShapeOf(*before) != kBar) start = before->position + 1;
    } else {
      start = 0;
    }
    const PointEvent* after = NextPoint(s, selected.last);
    // Without a later point the range reaches past the next grid line: a last point at 1000 on a
    // grid of 480 gives 1441, which takes in the line at 1440.
    end = after != nullptr && after->position > selected.last->position
              ? after->position - 1
              : SnapToGridCeil(&s, selected.last->position, gridCode) + 1;
  }
  if (end <= start) return;
  std::uint32_t fallback = 0;
  if (track != nullptr)
    if (const auto* parameter = dynamic_cast<const Parameter*>(track->GetParameter()))
      fallback = parameter->GetDefaultValue(dynamic_cast<const DeviceMap*>(track->GetDeviceMap()));

  std::vector<Event*> made;
  CurveSegment segment;
  segment.minStep = 256;
  segment.valueStep = 0x200000;
  segment.interpolate = 1;
  const PointEvent* segmentFrom = nullptr;
  // Asking from p + 1 moves on to the following grid line; asking from p again would return the
  // same one and never end.
  for (std::int64_t p = SnapToGridCeil(&s, start, gridCode); p <= end; p = SnapToGridCeil(&s, p + 1, gridCode)) {
    PointEvent* at = LastPointAtOrBefore(s, p);
    if (at != nullptr && at->position == end) continue;
    if (at == nullptr) {
      made.push_back(MakePoint(p, fallback, kBar));
      continue;
    }
    PointEvent* next = NextPoint(s, at);
    if (ShapeOf(*at) != kBar && next != nullptr) {
      // Several grid lines can fall into one segment, so it is set up again only when the
      // governing point changes.
      if (segmentFrom != at) {
        segment.SetFromPoints(at, next);
        segmentFrom = at;
      }
      made.push_back(MakePoint(p, segment.ValueAt(p), kLine));
    } else {
      made.push_back(MakePoint(p, at->value, kBar));
    }
  }
  if (made.empty()) return;
  std::vector<Event*> removed;
  for (Event* e = s.FirstEvent(); e != nullptr; e = s.NextEvent(e))
    if (AsPoint(e) != nullptr && e->position >= start && e->position <= end) removed.push_back(e);
  PointEvent* before = LastPointAtOrBefore(s, start - 1);
  Replace(token, s, L"Transform to grid aligned points",
          before != nullptr && ShapeOf(*before) == kSpline ? before : nullptr, std::move(removed), std::move(made));
}
