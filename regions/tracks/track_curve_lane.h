#pragma once
// How the Tracks pane draws automation curves: the curve painter's mapping
// of the pane's time axis onto a band of rows, the parameter and device
// that scale a track's curve values, a track's flattened curve drawn into
// such a band, and the columns of a lane that no sequence box covers.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/project_lock.h"
#include "gui/geometry/rect.h"
#include "gui/knobs/curve_painter.h"

class CurveCanvas;
class DeviceMap;
class EditorView;
class Parameter;
class Track;
struct SourceEvent;

// A band of rows (rows.x and rows.width are ignored) over the view's time
// area; times are the edited object's, or the view's own with viewAxis.
CurvePainter TimeAreaCurveLane(const EditorView& view, bool viewAxis, const Rect& rows);

// Where an event plays its sequence: from position for length, the
// sequence from sourceOffset on, stretched by stretch.
struct PlayedSpan {
  std::int64_t position = 0;
  std::int64_t length = 0;
  std::int64_t sourceOffset = 0;
  double stretch = 1.0;
};
// The event's own span (its stretch factor only when it is stretched).
PlayedSpan PlayedSpanOf(const SourceEvent& event);

// The columns from..to of a box of a curve sequence mapped onto the
// sequence's own time: the source times of the two columns, never before
// the span's source offset nor after the offset plus its length divided by
// the stretch factor. None when both times are equal. firstTime and
// lastTime are the object times of the two columns.
std::optional<CurvePainter> SourceCurveLane(const PlayedSpan& span, int from, int to, std::int64_t firstTime,
                                            std::int64_t lastTime, const Rect& rows);

// The parameter a track's curve plays, and the mapping of the device that
// plays it (the first track up the effect chain with one); none without.
const Parameter* CurveParameterOf(const Track& track);
const DeviceMap* CurveDeviceOf(const Track& track);

// The track's flattened curve in the lane, cut to clip; false (nothing
// drawn) when the track has no curve points.
bool DrawTrackCurve(CurveCanvas& canvas, LockToken& token, Track& track, CurvePainter lane, const Rect& clip);

// A run of columns, to excluded.
struct ColumnSpan {
  int from = 0;
  int to = 0;
  bool operator==(const ColumnSpan&) const noexcept = default;
};
// The parts of from..to that none of the covered runs (in any order, they
// may overlap) reaches, left to right.
std::vector<ColumnSpan> UncoveredColumns(int from, int to, std::vector<ColumnSpan> covered);
