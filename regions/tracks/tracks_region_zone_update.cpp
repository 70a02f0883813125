// The Tracks pane's zone upkeep after one change of the arrangement's
// events: the change record names the event and what happened to it, and
// only that event's zone is made, released or refreshed, repainting its
// rectangle enlarged by the frame around it. Changes of many events at
// once, and changes made on another thread, rebuild the zones in view.
#include <algorithm>

#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

TracksRegion::ZoneLayout TracksRegion::CurrentZoneLayout() const noexcept {
  const EditorView* view = View();
  if (view == nullptr) return {};
  return {view->GetVisibleStart(), view->GetVisibleLength(), view->FirstColumn(), view->TimeAreaWidth(),
          RectRef().height, scrollTop_};
}

void TracksRegion::MarkZonesStale() {
  zonesUpdatedInPlace_ = false;
  hoverZone_ = nullptr;
  hoverEvent_ = nullptr;
  zonesStale_ = true;
  rebuildCallback.Post();
}

void TracksRegion::OnEventsChanged() {
  // Another thread's edit: only mark, the rebuild follows on this one.
  if (std::this_thread::get_id() != ownThread_ || zonesStale_) {
    MarkZonesStale();
    return;
  }
  // The editing thread holds the project lock exclusively; this hold nests.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr) return;
  UpdateSelectionFlag(token);
  const std::int32_t change = arrangement->GetChangeFlags();
  Event* event = const_cast<Event*>(arrangement->GetChangeEvent());
  const bool removals = (change & (change_flags::kRemoved | change_flags::kLengthChanging)) != 0;
  if ((change & change_flags::kBatchOpened) != 0 || event == nullptr) {
    // Zones of removed events must go; otherwise they are refreshed in place.
    zonesUpdatedInPlace_ = false;
    if (removals || event == nullptr) {
      MarkZonesStale();
    } else {
      zoneRefreshDue_ = true;
      rangeColumnsListener.Post();
    }
    return;
  }
  ApplyEventChange(token, change, *event);
  // One event's change after a batch (select one: deselect all, then select
  // it) must not cancel the batch's refresh.
  zonesUpdatedInPlace_ = !zoneRefreshDue_;
}

void TracksRegion::ApplyEventChange(LockToken& token, std::int32_t change, Event& event) {
  if (!HasEventZone(event)) return;
  switch (change) {
    case change_flags::kInserted:
    case change_flags::kLengthChanged:
      InsertEventZone(token, event);
      return;
    case change_flags::kRemoved:
    case change_flags::kLengthChanging: {
      if (&event == hoverEvent_) ForgetHover();
      const auto [row, index] = FindEventZone(event);
      if (row == nullptr) return;
      InvalidateZone(*row->zones[index]);
      ReleaseZones(*row, index, index + 1);
      return;
    }
    case change_flags::kFieldsChanged: {
      const auto [row, index] = FindEventZone(event);
      if (row == nullptr) return;
      EventZone& zone = *row->zones[index];
      zone.selected = event.IsSelected();
      InvalidateZone(zone);
      if (!zone.IsLabel()) return;
      // A label's text may have changed its width.
      Rect rect;
      int header = 0;
      if (PlaceZone(token, *row, event, rect, header)) {
        FillZone(zone, event, rect, header);
        InvalidateZone(zone);
      } else {
        ReleaseZones(*row, index, index + 1);
      }
      return;
    }
    case change_flags::kSelection: {
      const auto [row, index] = FindEventZone(event);
      if (row == nullptr) return;
      EventZone& zone = *row->zones[index];
      if (zone.selected == event.IsSelected()) return;
      zone.selected = event.IsSelected();
      InvalidateZone(zone);
      return;
    }
    default:
      return;
  }
}

void TracksRegion::InsertEventZone(LockToken& token, Event& event) {
  const EditorView* view = View();
  if (view == nullptr) return;
  // An event entering anew never keeps a zone from before.
  if (const auto [old, index] = FindEventZone(event); old != nullptr) {
    InvalidateZone(*old->zones[index]);
    ReleaseZones(*old, index, index + 1);
  }
  Row* row = RowOfTrack(static_cast<const Track*>(event.GetTrack()));
  if (row == nullptr || event.position >= view->GetObjectVisibleEnd()) return;
  Rect rect;
  int header = 0;
  if (!PlaceZone(token, *row, event, rect, header)) return;
  const auto place = std::find_if(row->zones.begin(), row->zones.end(), [&](const std::unique_ptr<EventZone>& zone) {
    return zone->GetEvent() != nullptr && zone->GetEvent()->position >= event.position;
  });
  auto& zone = *row->zones.insert(place, TakeZone(ZoneKindOf(event)));
  FillZone(*zone, event, rect, header);
  if (&event == hoverEvent_) hoverZone_ = zone.get();
  InvalidateZone(*zone);
}

std::pair<TracksRegion::Row*, std::size_t> TracksRegion::FindEventZone(const Event& event) const {
  for (const auto& row : rows_)
    for (std::size_t i = 0; i < row->zones.size(); ++i)
      if (row->zones[i]->GetEvent() == &event) return {row.get(), i};
  return {nullptr, 0};
}

void TracksRegion::InvalidateZone(const EventZone& zone) {
  Rect enlarged{zone.rect.x - 2, zone.rect.y - 1, zone.rect.width + 4, zone.rect.height + 4};
  if (IntersectRect(enlarged, TimeArea())) Invalidate(enlarged);
}
