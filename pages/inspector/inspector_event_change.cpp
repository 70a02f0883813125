/*
 * Sorts one change report of the arrangement from coarse to fine. A batch queues a rebuild before
 * its event is even read, then kind and track drop events the list does not show, and what is left
 * touches a single row.
 */
#include "pages/inspector/inspector_event_change.h"

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "pages/inspector/inspector_event_list.h"
#include "pages/inspector/inspector_track_panel.h"

void FollowEventChange(const LockToken& /*token*/, const Arrangement& arrangement, InspectorTrackPanel& panel) {
  const std::int32_t flags = arrangement.GetChangeFlags();
  if ((flags & change_flags::kBatchOpened) != 0) {
    panel.PostListRebuild();
    return;
  }
  const Event* event = arrangement.GetChangeEvent();
  if (event == nullptr || !IsListedKind(*event)) return;
  const Track* focus = arrangement.GetFocusTrack();
  if (focus == nullptr || event->GetTrack() != focus) return;
  if ((flags & (change_flags::kInserted | change_flags::kRemoved)) != 0) {
    panel.PostListRebuild();
    return;
  }
  // The queued rebuild reads each event afresh, so updating a row here would be wasted.
  if (panel.IsListRebuildQueued()) return;
  InspectorEventList& list = panel.Events();
  const std::int32_t row = list.RowOfData(event);
  if (row < 0) return;
  if ((flags & change_flags::kFieldsChanged) != 0) list.InvalidateRow(row);
  // Sets the row's state only: the event already has it.
  if ((flags & change_flags::kSelection) != 0) list.SetRowState(row, event->IsSelected(), false);
}
