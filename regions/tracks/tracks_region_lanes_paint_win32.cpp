// What the Tracks pane draws over a row's lane besides its zones: the
// track's automation curve where no sequence box covers the lane.
#include <algorithm>
#include <vector>

#include "editor/profiles/tracks_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/knobs/curve_painter.h"
#include "gui/knobs/painter_curve_canvas.h"
#include "model/tracks/track.h"
#include "regions/tracks/track_curve_lane.h"
#include "regions/tracks/tracks_region.h"

namespace {

// How far the curve's colour goes from the timeline fill toward its text.
constexpr int kCurveInk = 128;
constexpr int kMutedCurveInk = 64;

}  // namespace

Rect TracksRegion::LaneContentRows(const Row& row) const {
  const TracksRegionType* settings = Settings();
  const int header = settings != nullptr && settings->showEventHeaders ? std::min(MinimumRowHeight(), row.rect.height) : 0;
  const Rect lane = LaneRect(row);
  return {lane.x, lane.y + 1 + header, lane.width, row.rect.height - header - 2};
}

void TracksRegion::PaintAutomationCurve(Painter& painter, LockToken& token, const Row& row, const Rect& clip) {
  Track* track = row.GetTrack();
  const EditorView* view = View();
  if (track == nullptr || view == nullptr || track->GetParameter() == nullptr || view->GetObjectVisibleLength() <= 0)
    return;
  const Rect rows = LaneContentRows(row);
  if (rows.height <= 2) return;
  std::vector<ColumnSpan> boxes;
  for (const auto& zone : row.zones)
    if (zone->Kind() == EventZoneKind::kSequence) boxes.push_back({zone->rect.x, zone->rect.Right()});
  CurvePainter lane = TimeAreaCurveLane(*view, false, rows);
  const ColorSetup& colors = TimelineColors();
  lane.lineColor = BlendColors(ResolveThemeColor(colors.timelineFill), ResolveThemeColor(colors.timelineText),
                               track->Properties().mute ? kMutedCurveInk : kCurveInk);
  PainterCurveCanvas canvas(painter);
  for (const ColumnSpan& open : UncoveredColumns(rows.x, rows.Right(), std::move(boxes))) {
    Rect area{open.from, rows.y, open.to - open.from, rows.height};
    if (IntersectRect(area, clip) && !DrawTrackCurve(canvas, token, *track, lane, area)) return;
  }
}
