// The ghosts of the selected boxes while a move drag runs in the Tracks
// pane, each painted with its header and content where it would land, over
// the darkened drag rectangle.
#include "gui/painter/painter.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "regions/tracks/tracks_region.h"

void TracksRegion::PaintDragGhosts(Painter& painter, LockToken& token, const Rect& clip) {
  if (!IsDragging() || dragMode != kMoveDrag) return;
  const Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr) return;
  // The view's drag rectangle is darkened under the ghosts.
  Rect drag;
  if (DragRect(drag)) painter.FillRectClipped(drag, 0x000000, 128, clip);
  const ZoneColors colors = CurrentZoneColors();
  for (Event* event = arrangement->FirstEvent(); event != nullptr; event = arrangement->NextEvent(event)) {
    if (!event->IsSelected() || !event->IsSource()) continue;
    Rect rect;
    int header = 0;
    if (!GhostPlace(token, *event, rect, header)) continue;
    std::unique_ptr<EventZone>& ghost = ghosts_[event->IsSound() ? 1 : 0];
    if (ghost == nullptr) ghost = TakeZone(ZoneKindOf(*event));
    FillZone(*ghost, *event, rect, header);
    ghost->UpdateColor(colors, false, false);
    ghost->PaintBackground(painter, false, false, clip);
    if (rect.height >= MinimumRowHeight()) ghost->PaintContent(painter, token, clip);
    ghost->Detach();
  }
}
