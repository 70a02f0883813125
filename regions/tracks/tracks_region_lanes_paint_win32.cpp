// What the Tracks pane draws over a row's lane besides its zones: the
// bounced audio of a hidden bounce track above the row's track, and the
// track's automation curve where no sequence box covers the lane.
#include <algorithm>
#include <vector>

#include "editor/profiles/tracks_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/knobs/curve_painter.h"
#include "gui/knobs/painter_curve_canvas.h"
#include "model/events/event.h"
#include "model/tracks/track.h"
#include "regions/tracks/bounced_material.h"
#include "regions/tracks/track_curve_lane.h"
#include "regions/tracks/tracks_region.h"

namespace {

// How far the curve's colour goes from the timeline fill toward its text.
constexpr int kCurveInk = 128;
// Half of kCurveInk, so a muted track's curve stands out less from the fill.
constexpr int kMutedCurveInk = 64;
// How far a muted bounce track's audio goes toward the timeline fill.
constexpr int kMutedBounceFade = 192;

}  // namespace

// Leaves out the event header, if shown, and one pixel at top and bottom. A row 60 high with a
// header of 18 gives content starting 19 below the lane's top and 40 high. In a very low row the
// header takes all the height and the result is -2, so callers must check the height before
// drawing.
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
  // Only sequence boxes hide the curve; sound boxes are not collected and it runs on behind them.
  std::vector<ColumnSpan> boxes;
  for (const auto& zone : row.zones)
    if (zone->Kind() == EventZoneKind::kSequence) boxes.push_back({zone->rect.x, zone->rect.Right()});
  // The lane spans the whole content area rather than one gap, so the curve keeps the same scale
  // from gap to gap.
  CurvePainter lane = TimeAreaCurveLane(*view, false, rows);
  const ColorSetup& colors = TimelineColors();
  lane.lineColor = BlendColors(ResolveThemeColor(colors.timelineFill), ResolveThemeColor(colors.timelineText),
                               track->Properties().mute ? kMutedCurveInk : kCurveInk);
  PainterCurveCanvas canvas(painter);
  // With rows from 0 to 500 and one box from 100 to 200, the gaps are 0 to 100 and 200 to 500.
  for (const ColumnSpan& open : UncoveredColumns(rows.x, rows.Right(), std::move(boxes))) {
    Rect area{open.from, rows.y, open.to - open.from, rows.height};
    // A gap outside the clip is skipped, but a false result from DrawTrackCurve ends the drawing
    // for the remaining gaps too.
    if (IntersectRect(area, clip) && !DrawTrackCurve(canvas, token, *track, lane, area)) return;
  }
}

void TracksRegion::PaintBouncedMaterial(Painter& painter, LockToken& token, Row& row, const Rect& clip) {
  const Track* track = row.GetTrack();
  const EditorView* view = View();
  if (track == nullptr || view == nullptr) return;
  const EditorViewServices& services = GetEditorViewServices();
  // The engine getter may be unset, in which case null is passed on.
  const std::optional<BouncedMaterial> material =
      BouncedMaterialOf(*track, services.engineObject ? services.engineObject() : nullptr);
  if (!material) return;
  const Rect rows = LaneContentRows(row);
  // The 2 matches the pixels LaneContentRows takes off, so a row without a header qualifies from
  // MinimumRowHeight() up.
  if (rows.height < MinimumRowHeight() - 2) return;
  ColorValue color = ShadeOf(material->recording ? ColorSetup::kRecordShades : ColorSetup::kBounceShades, 0);
  if (material->host->Properties().mute)
    color = BlendColors(color, ShadeOf(ColorSetup::kTimelineShades, 0), kMutedBounceFade);
  const std::int64_t start = view->GetObjectVisibleStart(), end = view->GetObjectVisibleEnd();
  std::size_t used = 0;
  // Stopping at the first event that starts at or after the visible end relies on the events being
  // in order of position. One that began earlier but reaches into the view is kept by the End()
  // check below.
  for (Event* e = material->host->events.First(); e != nullptr && e->position < end; e = material->host->events.Next(e)) {
    if (!e->IsSound() || e->End() <= start || e->GetSource() == nullptr) continue;
    const int x = view->ObjectTimeToX(token, e->position);
    // The extra pixel takes in the end's own column: from 100 to 150 the width is 51.
    const Rect box{x, rows.y, view->ObjectTimeToX(token, e->End()) - x + 1, rows.height};
    if (box.Right() < clip.x || box.x > clip.Right()) continue;
    // The row keeps its zones between paints and adds one only when they run out. Skipped events
    // do not advance the count, so the used zones stay at the front.
    if (used == row.bounced.size()) row.bounced.push_back(std::make_unique<SoundZone>());
    SoundZone& zone = *row.bounced[used++];
    zone.Fill(this, e, box, false, 0);
    zone.content = box;
    zone.showName = false;
    zone.explicitContentColor = color;
    zone.PaintContent(painter, token, clip);
  }
}
