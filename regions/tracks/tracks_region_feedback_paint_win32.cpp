// The Tracks pane's painting of recording and of its drags' feedback: the
// recording band over the rows of recording tracks (their zones dimmed
// inside it), the ghost of a stretched Seq event with its factor, and the
// line of a track drag's insertion marker.
#include <algorithm>
#include <string>

#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "editor/view/timeline_view.h"
#include "gui/painter/painter.h"
#include "model/events/event.h"
#include "regions/tracks/hover_parts.h"
#include "regions/tracks/tracks_region.h"

namespace {

constexpr std::uint8_t kRecordingBandAlpha = 160;
constexpr std::uint8_t kDragDarkeningAlpha = 128;
constexpr std::uint8_t kInsertionMarkerAlpha = 128;
constexpr ColorValue kBlack = 0x000000;
constexpr ColorValue kWhite = 0xFFFFFF;

}  // namespace

void TracksRegion::PaintRecordingBand(Painter& painter, const Rect& clip) {
  const ColorValue color = ShadeOf(kRecordSet, 0);
  for (const auto& row : rows_) {
    Rect band;
    if (RecordingBandOf(*row, band)) painter.FillRectClipped(band, color, kRecordingBandAlpha, clip);
  }
}

// Left of the band and right of it up to the time area's end the zones
// are painted as usual, inside it dimmed.
void TracksRegion::PaintRowAroundBand(Painter& painter, LockToken& token, Row& row, const Rect& clip) {
  Rect band;
  if (!RecordingBandOf(row, band)) {
    PaintRow(painter, token, row, 0, clip);
    return;
  }
  const Rect area = TimeArea();
  const Rect pieces[] = {{clip.x, clip.y, band.x - clip.x, clip.height},
                         {band.x, clip.y, band.width, clip.height},
                         {band.Right(), clip.y, area.Right() - band.Right(), clip.height}};
  for (int i = 0; i < 3; ++i) {
    Rect piece = pieces[i];
    if (piece.width > 0 && IntersectRect(piece, clip)) PaintRow(painter, token, row, i == 1 ? 1 : 0, piece);
  }
}

void TracksRegion::PaintStretchGhost(Painter& painter, LockToken& token, const Rect& clip) {
  if (!IsDragging() || (dragMode != tracks_drag::kStretchStart && dragMode != tracks_drag::kStretchEnd)) return;
  const StretchGhost& ghost = stretchGhost_;
  Rect drag;
  const bool hasDrag = DragRect(drag);
  if (hasDrag) painter.FillRectClipped(drag, kBlack, kDragDarkeningAlpha, clip);
  Rect rect;
  int header = 0;
  const bool placed = StretchGhostPlace(token, rect, header);
  if (placed) {
    std::unique_ptr<EventZone>& zone = ghosts_[0];
    if (zone == nullptr) zone = TakeZone(EventZoneKind::kSequence);
    FillZone(*zone, *ghost.event, rect, header);
    auto& box = static_cast<SequenceZone&>(*zone);
    box.ghostSpan = {ghost.start, ghost.end - ghost.start, ghost.factor};
    box.UpdateColor(CurrentZoneColors(), false, false);
    box.PaintBackground(painter, false, false, clip);
    if (rect.height >= MinimumRowHeight()) box.PaintContent(painter, token, clip);
    box.ghostSpan = {};
    box.Detach();
  }
  if (!hasDrag && !placed) return;
  const Rect box = hasDrag ? drag : rect;
  const std::wstring text = StretchReadout(ghost.factor);
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(kWhite);
  const std::uint32_t align = kTextAlignBottom | (dragMode == tracks_drag::kStretchEnd ? kTextAlignRight : 0);
  painter.DrawText(box, clip, align, text.data(), text.size());
}

void TracksRegion::PaintInsertionMarker(Painter& painter, const Rect& clip) {
  if (!IsDragging() || dragMode != tracks_drag::kTrackMove || Host() == nullptr) return;
  Rect marker;
  if (!DragRect(marker)) return;
  const Rect line{marker.x, insertionAbove ? marker.y : marker.Bottom() - 1, marker.width, 1};
  painter.FillRectClipped(line, ResolveThemeColor(Host()->Highlight().Color()), kInsertionMarkerAlpha, clip);
}
