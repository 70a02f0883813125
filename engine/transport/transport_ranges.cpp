// The range, marker and cut commands: selection, punch and loop ranges set
// from a position or from the events, the event range around a position,
// new markers, and cutting the selected segment to the clipboard.

#include <algorithm>
#include <memory>

#include "actions/events/new_event_action.h"
#include "actions/segments/delete_segment_action.h"
#include "actions/samples/sample_delete_segment_action.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/progress_task.h"
#include "engine/playback/played_objects.h"
#include "engine/transport/transport_controller.h"
#include "engine/transport/transport_host.h"
#include "engine/transport/transport_view.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"

namespace {

// Both low flag bits must be set; a marker with one of them, or without a length, is a plain
// point.
bool IsRangeMarker(const Event& marker) noexcept { return (marker.flags & 0x03) == 0x03 && marker.length > 0; }

// Where a selected event ends for a range: a marker at the next marker (or
// the end), a tempo event where it stands, the others at their end.
std::int64_t RangeEndOf(const Sequence& sequence, const Event& event) {
  if (event.Kind() == EventKind::Marker) {
    for (const Event* e = sequence.NextEvent(&event); e != nullptr; e = sequence.NextEvent(e))
      if (e->Kind() == EventKind::Marker) return e->position;
    return sequence.GetEndPosition();
  }
  return event.End();
}

// The nearer boundary of [start, end) moves to the position.
std::pair<std::int64_t, std::int64_t> MoveNearerBoundary(std::int64_t start, std::int64_t end, std::int64_t at) {
  // For 100 to 300 the middle is 200: a position of 150 gives 150 to 300, while 200 gives 100 to
  // 200. Positions outside extend the range, so 500 gives 100 to 500.
  if (at < (start + end) / 2) return {at, end};
  return {start, at};
}

}  // namespace

// Tries three sources in order: the edited object's selected range, the extent of its selected
// events, and the markers of the played object around the position. The first that exists decides.
std::pair<std::int64_t, std::int64_t> TransportController::FindRange(Sequence* object, std::int64_t position,
                                                                     TransportView* view, bool inEditedTime) {
  Sequence* edited = EditedObjectOf(object, view);
  // Selections are in the edited object's time and need converting only when the caller wants the
  // object's time and the two objects differ.
  const bool convert = edited != object && !inEditedTime;
  auto toObject = [&](std::int64_t t) { return convert ? view->ToViewTime(t) : t; };
  std::int64_t start = 0, end = 0;
  if (edited->GetSelectionExtent(start, end)) return {toObject(start), toObject(end)};
  if (edited->GetSelectedEventCount() > 0) {
    bool first = true;
    for (const Event* e = edited->FirstEvent(); e != nullptr; e = edited->NextEvent(e)) {
      if (!e->IsSelected()) continue;
      // Events come in order of position, so the first selected one has the earliest start.
      if (first) start = e->position;
      // The ends are not ordered, so the maximum is kept: events from 100 to 200 and from 150 to
      // 180 give 100 to 200, not 180.
      end = first ? RangeEndOf(*edited, *e) : std::max(end, RangeEndOf(*edited, *e));
      first = false;
    }
    return {toObject(start), toObject(end)};
  }
  const Event* at = nullptr;
  const Event* after = nullptr;
  for (const Event* e = object->FirstEvent(); e != nullptr; e = object->NextEvent(e)) {
    if (e->Kind() != EventKind::Marker) continue;
    // Leaves the last marker at or before the position in at and the first one beyond it in after.
    // Nothing past that second marker matters.
    if (e->position <= position) {
      at = e;
    } else {
      after = e;
      break;
    }
  }
  // Marker positions are in the object's time, so here the conversion goes the other way from the
  // one for selections.
  const bool inEdited = edited != object && inEditedTime;
  auto toEdited = [&](std::int64_t t) { return inEdited ? view->FromViewTime(t) : t; };
  start = at != nullptr ? toEdited(at->position) : 0;
  // A range marker brings its own length, which takes precedence over the next marker: one at 100
  // with length 50 gives 100 to 150 even if the next stands at 600.
  if (at != nullptr && IsRangeMarker(*at)) return {start, toEdited(at->position + at->length)};
  if (after != nullptr) return {start, toEdited(after->position)};
  return {start, object->GetEndPosition()};
}

std::pair<std::int64_t, std::int64_t> TransportController::FindEventRange(Sequence* object, std::int64_t position,
                                                                          TransportView* view) {
  return FindRange(object, position, view, false);
}

std::pair<std::int64_t, std::int64_t> TransportController::FindSelectionRange(Sequence* object,
                                                                              std::int64_t position,
                                                                              TransportView* view) {
  return FindRange(object, position, view, true);
}

void TransportController::SetSelectionBoundary(LockToken& token, Sequence* object, std::int64_t position,
                                               bool fromEvents, TransportView* view) {
  if (object == nullptr) return;
  Sequence* edited = EditedObjectOf(object, view);
  std::pair<std::int64_t, std::int64_t> range;
  if (fromEvents) {
    range = FindSelectionRange(object, position, view);
  } else {
    // The selection belongs to the edited object, so the position is converted to its time before
    // being compared with the boundaries.
    const std::int64_t a = edited != object ? view->FromViewTime(position) : position;
    std::int64_t start = 0, end = 0;
    // Without a selection the result is an empty range at the position, from which a second call
    // can pull one boundary away.
    range = edited->GetSelectionExtent(start, end) ? MoveNearerBoundary(start, end, a) : std::make_pair(a, a);
  }
  // The range is worked out before the exclusive lock is taken; only the change itself runs under
  // it.
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  edited->SetSelectionRange(exclusive, range.first, range.second);
}

void TransportController::SetPunchRange(LockToken& token, Sequence* object, std::int64_t position, bool fromEvents,
                                        TransportView* view) {
  if (object == nullptr) return;
  // A range from the events replaces both punch points, while a plain position moves the nearer
  // one. Both switches are turned on either way.
  const auto range = fromEvents ? FindEventRange(object, position, view)
                                : MoveNearerBoundary(object->GetPunchStart(), object->GetPunchEnd(), position);
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  object->SetPunchRange(exclusive, range.first, range.second);
  object->SetPunchInEnabled(exclusive, true);
  object->SetPunchOutEnabled(exclusive, true);
}

void TransportController::SetPunchIn(LockToken& token, Sequence* object, std::int64_t position, bool fromEvents,
                                     TransportView* view) {
  if (object == nullptr) return;
  if (fromEvents) position = FindEventRange(object, position, view).first;
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  // The end is pushed along when the new start lies beyond it, so the range never inverts: with
  // 100 to 300, a punch-in at 500 gives 500 to 500.
  object->SetPunchRange(exclusive, position, std::max(position, object->GetPunchEnd()));
  object->SetPunchInEnabled(exclusive, true);
}

void TransportController::SetPunchOut(LockToken& token, Sequence* object, std::int64_t position, bool fromEvents,
                                      TransportView* view) {
  if (object == nullptr) return;
  if (fromEvents) position = FindEventRange(object, position, view).second;
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  // The mirror of SetPunchIn: with 100 to 300, a punch-out at 50 pulls the start down and gives 50
  // to 50.
  object->SetPunchRange(exclusive, std::min(position, object->GetPunchStart()), position);
  object->SetPunchOutEnabled(exclusive, true);
}

void TransportController::SetLoopBoundary(LockToken& token, Sequence* object, std::int64_t position,
                                          bool fromEvents, TransportView* view) {
  if (object == nullptr) return;
  // Follows the same rule as the punch range, but reads the loop's current boundaries.
  const auto range = fromEvents ? FindEventRange(object, position, view)
                                : MoveNearerBoundary(object->GetLoopStart(), object->GetLoopEnd(), position);
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  object->SetLoopRange(exclusive, range.first, range.second);
  object->SetLoopEnabled(exclusive, true);
}

void TransportController::AddMarkerAt(LockToken& token, Sequence* object, std::int64_t position) {
  if (!PlaysAlone(object)) return;
  // A second marker at the same position is refused. Since events are ordered, the search can end
  // at the first one beyond it.
  for (const Event* e = object->FirstEvent(); e != nullptr && e->position <= position; e = object->NextEvent(e))
    if (e->Kind() == EventKind::Marker && e->position == position) return;
  Event* marker = CreateEvent(EventKind::Marker);
  if (marker == nullptr) return;
  marker->position = position;
  constexpr std::size_t kNameCapacity = 33;  // 32 characters and the end
  wchar_t name[kNameCapacity] = {};
  // A failed format may leave part of a text behind, so the name is emptied and the marker is
  // still added.
  if (object->FormatPosition(name, kNameCapacity, position) < 0) name[0] = 0;
  marker->SetText(name);
  auto action = std::make_unique<NewEventAction>(marker, false, false);
  action->SetName(GetText(text_id::edit_NewMarker));
  object->PerformAction(token, std::move(action));
}

// Cuts the edited object's selection to the clipboard and closes the gap in the play position,
// loop and punch points. Without a selection nothing happens, and an empty one is merely cleared
// at the end.
void TransportController::CutSegment(LockToken& token, Sequence* object, std::int32_t option, TransportView* view) {
  if (object == nullptr) return;
  Sequence* edited = EditedObjectOf(object, view);
  std::int64_t start = 0, end = 0;
  if (!edited->GetSelectionExtent(start, end)) return;
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  if (end > start) {
    const std::int64_t length = end - start;
    bool cut = false;
    if (auto* sound = dynamic_cast<Sound*>(edited)) {
      cut = CutSoundSegment(exclusive, host_.Clipboard(), *sound, start, length);
    } else {
      ProgressTask task;
      task.SetText(GetText(text_id::edit_CutSegment));
      // The task lives in this block, so the earlier pointer is put back before it ends; otherwise
      // the object would keep a dangling one.
      ProgressTask* previous = edited->currentProgress;
      edited->currentProgress = &task;
      // The copy has to come before the action, which removes the very events being copied.
      host_.Clipboard().CopySoundRange(exclusive, *edited, start, length, option, &task);
      cut = edited->PerformAction(exclusive, std::make_unique<CutSegmentAction>(exclusive, *edited, start, length));
      edited->currentProgress = previous;
    }
    // The start and length are in the edited object's time, so they can be applied to the object's
    // own positions only when both are the same object.
    if (cut && edited == object) {
      const std::int64_t position = object->playPosition.load(std::memory_order_acquire);
      // In linked playback the running position comes from the engine, so the stored one is left
      // alone. A position at or before the cut does not move either.
      if ((!object->IsPlaying() || !link) && start < position) {
        // Cutting 50 from 100 moves a position of 400 to 350, while 120, inside the cut, lands on
        // its start at 100.
        const std::int64_t moved = std::max(start, position - length);
        if (object->playPosition.exchange(moved, std::memory_order_acq_rel) != moved)
          object->PlayPositionChanged.Emit();
      }
      auto shifted = [&](std::int64_t v) { return std::max(start, v - length); };
      // Points at or before the cut stay. Later ones shift by the same rule as the play position,
      // so a loop wholly inside the cut collapses to its start.
      if (object->GetLoopStart() > start) object->SetLoopStart(exclusive, shifted(object->GetLoopStart()));
      if (object->GetLoopEnd() > start) object->SetLoopEnd(exclusive, shifted(object->GetLoopEnd()));
      if (object->GetPunchStart() > start) object->SetPunchStart(exclusive, shifted(object->GetPunchStart()));
      if (object->GetPunchEnd() > start) object->SetPunchEnd(exclusive, shifted(object->GetPunchEnd()));
    }
  }
  // The selection is cleared even if the cut failed, and the check avoids setting a range that is
  // already empty at 0.
  if (edited->GetSelectionStart() != 0 || edited->GetSelectionEnd() != 0) edited->SetSelectionRange(exclusive, 0, 0);
}
