// The Tracks pane's mouse drags after the press: a row's height, the
// rubber band, moving or copying the selected events across time and
// rows, sizing an event's start or end, and a sound event's gain or fades
// and a parameter label's knob as one live step; and what each makes on
// release.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "actions/compound_action.h"
#include "actions/events/copy_events_action.h"
#include "actions/events/crossfade_events_action.h"
#include "actions/events/delete_events_action.h"
#include "actions/events/move_events_action.h"
#include "actions/events/size_event_action.h"
#include "actions/properties/event_property_actions.h"
#include "actions/sizing/size_source_event_actions.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/events/track_event_list.h"
#include "model/sequences/undo_history.h"
#include "model/timeline/grid.h"
#include "model/timeline/position_conversion.h"
#include "model/tracks/track.h"
#include "regions/tracks/track_rows.h"
#include "regions/tracks/tracks_region.h"

namespace {

// The drop highlight and the drag feedback take the theme's colour 4.
constexpr ColorValue kFeedbackColor = 0x04000000;
constexpr int kMinFeedbackWidth = 5;
// The gain counts hundredths of a decibel, so the limits are -48 dB and +12 dB.
constexpr int kMinGain = -4800;
constexpr int kMaxGain = 1200;
// Tenths of a decibel per pixel, in the gain's hundredths.
constexpr int kGainPerPixel = 10;

bool HasAny(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) != 0; }

// A bundle number of 0 means the event stands alone; otherwise its whole bundle is switched
// together.
void SelectWithLane(EventEditScope& scope, Event* event, bool on) {
  if (event->GetBundle() != 0)
    scope.SelectBundle(event->GetBundle(), on);
  else
    scope.SetSelected(event, on);
}

}  // namespace

// Dragging up raises the gain: from 0, a press at y 200 moved to y 170 gives 300, which is +3 dB.
// It is reckoned from the press and not from the last move, so going back to the press point
// restores the start gain even after a limit was hit.
int GainForDrag(int startGain, int pressY, int y) noexcept {
  return std::clamp((pressY - y) * kGainPerPixel + startGain, kMinGain, kMaxGain);
}

// Tells whether the pressed event still has a zone in some row. The steps that edit the event ask
// this again each time, since the rows may have changed since the press.
bool TracksRegion::IsPressedEventInView() const {
  return mouse_.pressed != nullptr && FindEventZone(*mouse_.pressed).first != nullptr;
}

// Handles one mouse move of a drag. It returns false for modes it doesn't know, leaving the event
// to the caller. The first move beyond the drag box turns the press into a drag; from then on each
// move goes to the mode's own step.
bool TracksRegion::DragMouseEdit(WidgetEvent& event) {
  using namespace tracks_drag;
  if (dragMode == kViewTool) {
    DragViewTool({event.x, event.y});
    return true;
  }
  if (dragMode != kTrackHeight && dragMode != kRubberBand && dragMode != kTrackMove && dragMode != kMoveEvents &&
      dragMode != kSizeStart &&
      dragMode != kSizeEnd && dragMode != kStretchStart && dragMode != kStretchEnd && dragMode != kGain &&
      dragMode != kFadeIn && dragMode != kFadeOut && dragMode != kKnob)
    return false;
  const Point point{event.x, event.y};
  // Kept for CursorForDrag, which gets no event and reads the Ctrl key from here.
  mouse_.moveFlags = event.flags;
  if (!IsDragging()) {
    // Within the drag box the press still counts as a click, which OnLeftUp hands to
    // ClickPressedEvent.
    if (!HasLeftDragBox(event)) return true;
    SetDragging(true);
    // Runs once, as the drag begins, so a mere click doesn't measure the selection. The later
    // moves depend on the box and rows it records.
    if (dragMode == kMoveEvents && !StartEventMove()) {
      CancelMouseEdit();
      return true;
    }
  }
  switch (dragMode) {
    case kTrackHeight: DragTrackHeight(point.y); break;
    case kRubberBand: DragRubberBand(point); break;
    case kTrackMove: DragTrack(event); break;
    case kMoveEvents: DragEvents(event); break;
    case kGain:
    case kFadeIn:
    case kFadeOut: DragLiveFade(point); break;
    case kKnob: DragKnob(point); break;
    case kStretchStart:
    case kStretchEnd: DragStretch(event); break;
    // Only kSizeStart and kSizeEnd get here, as the test at the top turns other unlisted modes
    // away.
    default: DragEdge(event); break;
  }
  return true;
}

void TracksRegion::DragTrackHeight(int y) {
  // The track is fetched and its row looked up anew on each move; if either has gone, the drag is
  // cancelled.
  auto* track = static_cast<Track*>(mouse_.heightTrack.Get());
  const Row* row = track != nullptr ? RowOfTrack(track) : nullptr;
  if (row == nullptr) {
    CancelMouseEdit();
    return;
  }
  const int minimum = MinimumRowHeight();
  // The distance is the height wanted beyond the minimum. With the row's top at 100 on screen, a
  // press offset of 3 and a minimum of 20, a pointer at 163 gives 40.
  const int distance = y - (row->rect.y - scrollTop_) - mouse_.pressOffset - minimum;
  // The zoom of the drag's start: a zoom changed to 0 meanwhile must not
  // turn the distance into an endless height.
  const std::optional<float> height = DraggedTrackHeight(distance, minimum, mouse_.heightZoom);
  if (!height) {
    CancelMouseEdit();
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (track->GetHeight() != *height) track->SetHeight(token, *height);
}

void TracksRegion::DragRubberBand(Point point) {
  EditorView* view = View();
  const int endRow = RowIndexAt(point.y);
  const Row* first = rowTable_.empty() ? nullptr : rowTable_[std::min<std::size_t>(
      static_cast<std::size_t>(std::min(mouse_.startRow, endRow)), rowTable_.size() - 1)];
  const Row* last = rowTable_.empty() ? nullptr : rowTable_[std::min<std::size_t>(
      static_cast<std::size_t>(std::max(mouse_.startRow, endRow)), rowTable_.size() - 1)];
  if (view == nullptr || first == nullptr || last == nullptr) return;
  // The anchor is kept as a time and turned into a column on each move, so the band's start stays
  // at its time if the view scrolls or zooms.
  const int anchorX = view->TimeToXClamped(DragStartTime());
  SetHighlightRect(anchorX, first->rect.y - scrollTop_, point.x, last->rect.Bottom() - scrollTop_ - 1, kFeedbackColor);
}

// Prepares a move of the selected events: selects the pressed one if need be, then finds the time
// span and the rows the selection covers. DragEvents draws its feedback from that box. Returns
// false when there is nothing to move, and the caller then cancels the edit.
bool TracksRegion::StartEventMove() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  EditorView* view = View();
  if (arrangement == nullptr || view == nullptr || !IsPressedEventInView()) return false;
  EventEditScope scope(token, *arrangement);
  // This must come before the walk below, or an event pressed while unselected would be missing
  // from the box.
  if (!mouse_.pressed->IsSelected()) {
    scope.Begin();
    SelectWithLane(scope, mouse_.pressed, true);
    scope.Commit();
  }
  bool any = false;
  for (Event* e = FirstSelectedEvent(scope); e != nullptr; e = NextSelectedEvent(scope, e)) {
    const auto* track = static_cast<const Track*>(e->GetTrack());
    // An event without a track counts as lying in the row of the press.
    const int row = track != nullptr ? track->GetDisplayIndex() : mouse_.startRow;
    if (!any) {
      mouse_.boxStart = e->position;
      mouse_.boxEnd = e->End();
      mouse_.firstRow = mouse_.lastRow = row;
      any = true;
      continue;
    }
    mouse_.boxStart = std::min(mouse_.boxStart, e->position);
    mouse_.boxEnd = std::max(mouse_.boxEnd, e->End());
    mouse_.firstRow = std::min(mouse_.firstRow, row);
    mouse_.lastRow = std::max(mouse_.lastRow, row);
  }
  if (!any) return false;
  const std::int64_t rows = static_cast<std::int64_t>(rowTable_.size());
  // The rows go in as the selection's first and last and the pane's first and last: a selection in
  // rows 2 to 4 of ten gives 2, 4, 0 and 9. An empty table gives 0 as the last row and not -1.
  SetSlideSpan(DragAnchorTime(), mouse_.boxStart, mouse_.boxEnd, mouse_.startRow,
               {mouse_.firstRow, mouse_.lastRow, 0, std::max<std::int64_t>(0, rows - 1)});
  SnapToGridAt(token, view->ToViewTime(token, mouse_.boxStart));
  return true;
}

// Moves only the feedback; the events themselves change in ReleaseEventMove. That is why a shared
// lock is enough.
void TracksRegion::DragEvents(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return;
  const Point point{event.x, event.y};
  // Alt counts if it was held at the press or is held now, so letting go of it during the drag
  // doesn't leave the mode when the press had it.
  if (UpdateAltMode(point, HasAny(mouse_.pressFlags, kEventAlt) || HasAny(event.flags, kEventAlt)))
    pointer_ = {-1, -1};
  // Taken before UpdateSlideOffset so that the end of the method can tell whether the offsets
  // changed and skip the repaint if not.
  const std::int64_t time = TimeOffset();
  const std::int64_t rows = VerticalOffset();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateSlideOffset(token, view->ColumnTime(point.x), RowIndexAt(point.y), HasAny(event.flags, kEventShift));
  const Rect area = TimeArea();
  const int left = view->ObjectTimeToXClamped(token, mouse_.boxStart + TimeOffset());
  // Keeps the frame at least five pixels wide, so a very short event can still be seen while
  // zoomed out.
  const int right = std::max(view->ObjectTimeToXClamped(token, mouse_.boxEnd + TimeOffset()), left + kMinFeedbackWidth);
  // Must not be called with an empty table: the upper bound would be -1, below the lower one,
  // which std::clamp doesn't allow. Both uses test for that first.
  const auto rowAt = [&](std::int64_t index) -> const Row* {
    index = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(rowTable_.size()) - 1);
    return rowTable_[static_cast<std::size_t>(index)];
  };
  const Row* top = rowTable_.empty() ? nullptr : rowAt(mouse_.firstRow + VerticalOffset());
  const Row* bottom = rowTable_.empty() ? nullptr : rowAt(mouse_.lastRow + VerticalOffset());
  if (top != nullptr && bottom != nullptr) {
    Rect feedback{left, top->rect.y - scrollTop_, right - left, bottom->rect.Bottom() - top->rect.y};
    IntersectRect(feedback, area);
    DrawDragFeedback(feedback, kFeedbackColor);
  }
  // The ghosts follow the offsets.
  if (time != TimeOffset() || rows != VerticalOffset()) Invalidate(area);
}

// Shows where the edge would land without changing the event; ReleaseEdge does the sizing. Both
// take the edge from EdgeTime, so the same point and keys give the same result.
void TracksRegion::DragEdge(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  auto [row, index] = mouse_.pressed != nullptr ? FindEventZone(*mouse_.pressed) : std::pair<Row*, std::size_t>{};
  if (row == nullptr) {
    EndDrag();
    return;
  }
  // The base lights the event's span as the new edge would leave it; the
  // pressed event is the one whose edge moves.
  SetHoverEvent(token, mouse_.pressed);
  // EdgeTime answers in the arrangement's time, while the highlight is placed in view time.
  const std::int64_t edge = view->ToViewTime(token, EdgeTime(token, event));
  ShowEdgeHighlight(token, edge, row->rect.y - scrollTop_, row->rect.Bottom() - scrollTop_ - 1,
                    HasAny(event.flags, kEventShift));
}

// Draws the frame and the ghost of the stretched event. The event keeps its length until
// ReleaseStretch.
void TracksRegion::DragStretch(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Row* row = mouse_.pressed != nullptr ? FindEventZone(*mouse_.pressed).first : nullptr;
  if (row == nullptr) {
    EndDrag();
    return;
  }
  const std::int64_t edge = EdgeTime(token, event);
  const bool start = dragMode == tracks_drag::kStretchStart;
  const int left = view->ObjectTimeToXClamped(token, start ? edge : mouse_.pressed->position);
  const int right = view->ObjectTimeToXClamped(token, start ? mouse_.pressed->End() : edge);
  // The width is at least 1, so the frame doesn't vanish when both ends fall on one column.
  Rect feedback{left, row->rect.y - scrollTop_, std::max(1, right - left), row->rect.height};
  IntersectRect(feedback, TimeArea());
  DrawDragFeedback(feedback, kFeedbackColor);
  // The ghost shows the box as it would be, with the stretch it would get.
  const Event& pressed = *mouse_.pressed;
  StretchGhost ghost{mouse_.pressed, start ? edge : pressed.position, start ? pressed.End() : edge, 1.0};
  // The stretch grows with the length: an event of 960 with stretch 2.0 pulled out to 1440 shows
  // 3.0. A length of 0 would divide by zero and leaves the factor at 1.0. ReleaseStretch uses the
  // same ratio, so a change belongs in both.
  if (pressed.IsSeq() && pressed.length > 0)
    ghost.factor = static_cast<const SourceEvent&>(pressed).stretch * static_cast<double>(ghost.end - ghost.start) /
                   static_cast<double>(pressed.length);
  SetStretchGhost(token, ghost);
}

void TracksRegion::ClearStretchGhost() {
  // Without a ghost it leaves before taking the project lock, as OnLeftUp calls this after every
  // kind of drag.
  if (stretchGhost_.event == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  SetStretchGhost(token, {});
}

// Finds the time for the dragged edge under the pointer, on the grid unless Shift is held or
// snapping is off. The opposite edge stays where it is and limits the result, so the event keeps
// some length. The view, the arrangement and the pressed event must exist.
std::int64_t TracksRegion::EdgeTime(LockToken& token, const WidgetEvent& event) const {
  const EditorView* view = View();
  Arrangement* arrangement = EditedArrangement(token);
  const Event& pressed = *mouse_.pressed;
  std::int64_t time = view->FromViewTime(token, view->ColumnTime(event.x));
  const bool snap = view->SnapEnabled() && !HasAny(event.flags, kEventShift) && view->IsTickBased();
  if (snap) time = SnapToGrid(arrangement, time, view->Grid());
  if (dragMode == tracks_drag::kSizeStart || dragMode == tracks_drag::kStretchStart) {
    // The latest start allowed. For an event ending at 960 that is 959 without snapping; on a grid
    // of 480 it is 480, the last line at or before 958, so the limit itself lies on the grid.
    const std::int64_t last = snap ? SnapToGridFloor(arrangement, pressed.End() - 2, view->Grid()) : pressed.End() - 1;
    time = std::min(time, last);
    // Sizing a sound's start stops where its source's position 0 lies, as there is nothing earlier
    // to uncover. A stretch isn't bound by this.
    if (pressed.IsSound() && dragMode == tracks_drag::kSizeStart)
      time = std::max(time, OuterPositionOfSource(token, *arrangement, 0, static_cast<const SourceEvent&>(pressed)));
    return std::max<std::int64_t>(time, 0);
  }
  // The earliest end allowed, the mirror of the start's limit: for an event at 960 it is 961, or
  // 1440 on a grid of 480.
  const std::int64_t first = snap ? SnapToGridCeil(arrangement, pressed.position + 2, view->Grid()) : pressed.position + 1;
  return std::max(time, first);
}

// Returns the given fade with just the dragged value replaced. Gain follows the pointer's height
// and the fades follow its column.
SoundEventFade TracksRegion::FadeForDrag(LockToken& token, const SoundEvent& sound, SoundEventFade fade,
                                         Point point) const {
  if (dragMode == tracks_drag::kGain) {
    fade.gain = static_cast<std::int16_t>(GainForDrag(mouse_.startGain, mouse_.pressPoint.y, point.y));
    return fade;
  }
  const EditorView* view = View();
  Arrangement* arrangement = EditedArrangement(token);
  // The handle's offset is taken off so that the time is read at the handle and not at the pointer
  // that holds it.
  const std::int64_t time = view->FromViewTime(token, view->ColumnTime(point.x - mouse_.handleOffset));
  const std::int64_t at = SourcePositionOfEvent(token, *arrangement, time, sound);
  const std::int64_t span = sound.sampleLength;
  if (dragMode == tracks_drag::kFadeIn) {
    // Never into the fade-out.
    fade.fadeIn = std::clamp<std::int64_t>(at - sound.sourceOffset, 0, std::max<std::int64_t>(0, span - fade.fadeOut));
  } else {
    // The fade-out is counted back from the end of the played part and stops at the fade-in. With
    // an offset of 1000 and a span of 5000, a handle at source position 5200 gives 800; a fade-in
    // of 4500 would cut that to 500.
    fade.fadeOut = std::max<std::int64_t>(0, std::min(sound.sourceOffset + span - at, span - fade.fadeIn));
  }
  return fade;
}

// Edits the sound while the mouse moves, yet leaves one undo step. The first change performs an
// action, and later moves rewrite that same action and apply it again.
void TracksRegion::DragLiveFade(Point point) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr || !IsPressedEventInView() || !mouse_.pressed->IsSound()) {
    mouse_.live = nullptr;
    EndDrag();
    return;
  }
  auto* sound = static_cast<SoundEvent*>(mouse_.pressed);
  UndoHistory& history = arrangement->History();
  // The live action belongs to the history, and this pointer only borrows it. If the stamp has
  // changed, another step or an undo came between, so the pointer is dropped before it is read and
  // the next change starts a new action.
  if (mouse_.live != nullptr && history.CurrentStamp() != mouse_.liveStamp) mouse_.live = nullptr;
  const SoundEventFade fade = FadeForDrag(
      token, *sound, mouse_.live != nullptr ? mouse_.live->NewFade() : SoundEventFade::Of(*sound), point);
  if (mouse_.live == nullptr) {
    auto action = std::make_unique<EditSoundEventFadeAction>(sound, fade);
    // The plain pointer is taken before the action is moved away, and is remembered only if the
    // action was performed.
    EditSoundEventFadeAction* live = action.get();
    if (!arrangement->PerformAction(token, std::move(action))) return;
    mouse_.live = live;
    // Read after the action, since performing it is what brings the history to this state.
    mouse_.liveStamp = history.CurrentStamp();
    return;
  }
  if (fade == mouse_.live->NewFade()) return;
  mouse_.live->SetNewFade(fade);
  // Applies the new fade through the action already in the history, so no further step is added.
  mouse_.live->DoRedo(token, *arrangement);
}

// Finishes the press. A real drag makes its edit here, and a press that stayed in the drag box
// becomes a click. The edit must precede the clean-up, because the release methods read the mode
// and the mouse state that it resets. Without a drag mode the event isn't taken.
bool TracksRegion::OnLeftUp(WidgetEvent& event) {
  using namespace tracks_drag;
  if (dragMode == 0) return false;
  if (IsDragging()) {
    switch (dragMode) {
      case kTrackHeight: DragTrackHeight(event.y); break;
      case kRubberBand: ReleaseRubberBand(event); break;
      case kTrackMove: DropTrack(event); break;
      case kViewTool: DragViewTool({event.x, event.y}); break;
      case kMoveEvents: ReleaseEventMove(event); break;
      case kSizeStart:
      case kSizeEnd: ReleaseEdge(event); break;
      case kStretchStart:
      case kStretchEnd: ReleaseStretch(event); break;
      default: break;
    }
  } else if (mouse_.pressed != nullptr) {
    ClickPressedEvent({event.x, event.y});
  }
  // Remembered now, since the mode is needed after EndDrag. These drags have done their edits
  // during the moves, so the switch above has no case for them.
  const bool live = dragMode == kGain || dragMode == kFadeIn || dragMode == kFadeOut || dragMode == kKnob;
  if (dragMode == kMoveEvents && IsDragging()) Invalidate(TimeArea());
  // Comes before EndDrag: SetStretchGhost repaints the ghost's old place only while the stretch is
  // still the running drag.
  ClearStretchGhost();
  mouse_.Clear();
  EndDrag();
  if (live) {
    // The handles moved with the edit: they are found again.
    ForgetHover();
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    UpdateHover(token, {event.x, event.y}, true);
  }
  return true;
}

// Acts only if the button comes up over the event that was pressed.
void TracksRegion::ClickPressedEvent(Point point) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr) return;
  EventZone* zone = ZoneAt(RowAt(point.y), point);
  if (zone == nullptr || zone->GetEvent() != mouse_.pressed) return;
  Event* event = mouse_.pressed;
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  // The keys of the press decide, not those of the release. Ctrl toggles the event; without it, an
  // event that was selected before the press gets the focus.
  if (HasAny(mouse_.pressFlags, kEventCtrl))
    SelectWithLane(scope, event, !event->IsSelected());
  else if (mouse_.pressedWasSelected)
    scope.SetFocusEvent(event);
  scope.Commit();
}

// Selects what the band covers and, with the eraser, deletes it.
void TracksRegion::ReleaseRubberBand(WidgetEvent& event) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (view == nullptr || arrangement == nullptr || rowTable_.empty()) return;
  std::int64_t end = view->ColumnTime(event.x);
  if (!HasAny(event.flags, kEventShift)) end = SnapTime(token, end, false);
  std::int64_t from = view->FromViewTime(token, DragStartTime());
  std::int64_t to = view->FromViewTime(token, end);
  // A band drawn to the left has its end before its start.
  if (from > to) std::swap(from, to);
  const int last = static_cast<int>(rowTable_.size()) - 1;
  const int endRow = RowIndexAt(event.y);
  const int top = std::clamp(std::min(mouse_.startRow, endRow), 0, last);
  const int bottom = std::clamp(std::max(mouse_.startRow, endRow), 0, last);
  std::vector<Event*> met;
  for (int i = top; i <= bottom; ++i) {
    const Row* row = rowTable_[static_cast<std::size_t>(i)];
    const Track* track = row != nullptr ? row->GetTrack() : nullptr;
    if (track == nullptr || track->hidden) continue;
    // Stopping at the first event at or past the end relies on the list being in order of
    // position. An event that starts exactly at the end is not met.
    for (Event* e = track->events.First(); e != nullptr && e->position < to; e = track->events.Next(e)) {
      // A source event needs only to overlap the band, while the others must start in it. For a
      // band from 100, a source event from 50 to 120 is met, but a parameter at 50 isn't.
      const bool inside = e->IsSource() ? e->End() > from : e->position >= from;
      if (inside && (e->IsSource() || e->IsParam() || e->Kind() == EventKind::SysEx)) met.push_back(e);
    }
  }
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  for (Event* e : met)
    if (!e->IsSelected()) SelectWithLane(scope, e, true);
  scope.Commit();
  // Deletes from the list of met events and not from the selection, so events selected earlier
  // outside the band aren't handed over. The list is moved away here, so this must be its last
  // use.
  if (CurrentTool() == tracks_tool::kEraser && !met.empty())
    arrangement->PerformAction(token, DeleteEventsAction::FromList(*arrangement, std::move(met)));
}

// Makes the move or the copy at the offset of the release point, followed by any crossfades it
// calls for.
void TracksRegion::ReleaseEventMove(WidgetEvent& event) {
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (view == nullptr || arrangement == nullptr) return;
  UpdateSlideOffset(token, view->ColumnTime(event.x), RowIndexAt(event.y), HasAny(event.flags, kEventShift));
  const std::int64_t time = TimeOffset();
  const auto rows = static_cast<std::int32_t>(VerticalOffset());
  // Nothing is added to the history for a drag that ends where it began; with Ctrl, no copy is
  // laid on the spot either.
  if (time == 0 && rows == 0) return;
  std::unique_ptr<EditAction> step;
  if (HasAny(event.flags, kEventCtrl)) {
    const bool clone = view->CtrlTaps() % 2 == 1;
    // The action is built before the selection is cleared. It is given no list of events, so it
    // has to find them through the arrangement first.
    step = std::make_unique<CopyEventsAction>(token, *arrangement, move_mode::kTimeAndTrack, time, rows, clone);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  } else {
    step = std::make_unique<MoveEventsAction>(token, *arrangement, move_mode::kTimeAndTrack, time, rows);
  }
  // The move and the crossfades it makes are one step.
  CompoundAction* compound = PerformCompoundAction(*arrangement, token);
  // The name is read here because the step is moved away on the next line.
  if (compound != nullptr) compound->SetName(step->GetName());
  if (!CompoundAction::PerformAndAppendTo(compound, token, *arrangement, std::move(step))) return;
  // Worked out after the move has been performed, as it depends on where the events now lie. If
  // the move fails, this isn't reached.
  std::unique_ptr<CrossfadeEventsAction> crossfade = CrossfadeEventsAction::ForMovedEvents(token, *arrangement);
  if (crossfade->Count() > 0) CompoundAction::PerformAndAppendTo(compound, token, *arrangement, std::move(crossfade));
}

void TracksRegion::ReleaseEdge(WidgetEvent& event) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr || !IsPressedEventInView() || !mouse_.pressed->IsSource()) return;
  auto* pressed = static_cast<SourceEvent*>(mouse_.pressed);
  const std::int64_t edge = EdgeTime(token, event);
  std::unique_ptr<EditAction> size;
  if (dragMode == tracks_drag::kSizeStart) {
    // An edge back at its old place makes no undo step.
    if (edge == pressed->position) return;
    const std::int64_t length = pressed->End() - edge;
    // The source offset moves along with the start, so the part of the event that remains keeps
    // its place in time.
    const std::int64_t offset = SourcePositionOfEvent(token, *arrangement, edge, *pressed);
    if (pressed->IsSound())
      size = std::make_unique<SizeSoundEventAction>(static_cast<SoundEvent*>(pressed), edge, length, offset);
    else
      size = std::make_unique<SizeSequenceEventAction>(pressed, edge, length, offset, pressed->stretch);
  } else {
    // Moving the end leaves the position and the source offset alone; only the length changes.
    const std::int64_t length = edge - pressed->position;
    if (length == pressed->length) return;
    if (pressed->IsSound())
      size = std::make_unique<SizeSoundEventAction>(static_cast<SoundEvent*>(pressed), pressed->position, length,
                                                    pressed->sourceOffset);
    else
      size = std::make_unique<SizeEventAction>(pressed, pressed->position, length);
  }
  arrangement->PerformAction(token, std::move(size));
}

// Changes the length and the stretch together and keeps the source offset, so the same content
// fills the new span. ReleaseEdge, by contrast, shows more or less of it.
void TracksRegion::ReleaseStretch(WidgetEvent& event) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr || !IsPressedEventInView() || !mouse_.pressed->IsSeq()) return;
  auto* pressed = static_cast<SourceEvent*>(mouse_.pressed);
  const std::int64_t edge = EdgeTime(token, event);
  const bool start = dragMode == tracks_drag::kStretchStart;
  const std::int64_t position = start ? edge : pressed->position;
  const std::int64_t length = start ? pressed->End() - edge : edge - pressed->position;
  if (length == pressed->length || length <= 0 || pressed->length <= 0) return;
  // Halving a length of 960 to 480 turns a stretch of 1.0 into 0.5. The test above has already
  // ruled out dividing by 0.
  const double stretch = pressed->stretch * static_cast<double>(length) / static_cast<double>(pressed->length);
  arrangement->PerformAction(
      token, std::make_unique<SizeSequenceEventAction>(pressed, position, length, pressed->sourceOffset, stretch));
}
