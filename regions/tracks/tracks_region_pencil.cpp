// The pencil in the Tracks pane: a press on an empty place of a track makes
// a new event there, one grid step long (a second on a sample-based
// arrangement), playing a new source of the kind the track plays, and the
// drag goes on sizing its end.
#include "actions/events/new_track_source_event.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/events/event.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

std::optional<SequenceKind> PencilEventKind(const Track& track) noexcept {
  if (track.GetParameter() != nullptr) return SequenceKind::Curve;
  for (const Track* t = &track; t != nullptr; t = t->GetParent()) {
    const DeviceMap* input = AsDeviceMap(t->GetInputMap());
    const DeviceMap* device = AsDeviceMap(t->GetDeviceMap());
    if (input == nullptr && device == nullptr) continue;
    const bool notes = (input != nullptr && input->IsMidiInputMap()) || (device != nullptr && device->IsInstrument());
    return notes ? SequenceKind::Notes : SequenceKind::Sound;
  }
  return std::nullopt;
}

void TracksRegion::DrawNewEvent(Row& row, WidgetEvent& event) {
  EditorView* view = View();
  Track* track = row.GetTrack();
  if (view == nullptr || track == nullptr) return;
  const std::optional<SequenceKind> kind = PencilEventKind(*track);
  if (!kind) return;
  const Point point{event.x, event.y};
  SourceEvent* made = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Arrangement* arrangement = EditedArrangement(token);
    if (arrangement == nullptr) return;
    std::int64_t start = view->ColumnTime(point.x);
    if ((event.flags & kEventShift) == 0) start = SnapTime(token, start, false);
    start = view->FromViewTime(token, start);
    std::int64_t end = start + arrangement->GetSampleRate();
    if (view->IsTickBased()) {
      end = view->SnapEnabled() ? SnapToGridCeil(arrangement, start + 1, view->Grid())
                                : start + GridCodeToLength(view->Grid());
    }
    made = NewTrackSourceEvent(token, nullptr, start, end, start, false, *kind, *track);
  }
  if (made == nullptr) return;
  // The new event's end follows the pointer from here.
  mouse_.pressed = made;
  mouse_.pressFlags = event.flags;
  dragMode = tracks_drag::kSizeEnd;
  BeginMouseDrag(point);
}
