// The Tracks pane's presses: the header column's width and row heights,
// a track header's focus (the eraser deletes the track, a double click
// opens its properties), a new track below the rows, and in the time area the event under the
// pointer (select, move, size, gain; the eraser deletes, the scalpel
// splits, a double click opens the event's object) or the rubber band on
// empty space. A right press during a drag cancels it; without one it
// chooses what the context menu on its release is for.
#include "actions/events/delete_events_action.h"
#include "actions/sizing/split_events_action.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/undo_history.h"
#include "model/tracks/track.h"
#include "editor/profiles/tracks_region_type.h"
#include "editor/tracks/track_structure_commands.h"
#include "editor/tracks/track_windows.h"
#include "editor/view/commands/add_track_menu.h"
#include "regions/tracks/track_rows.h"
#include "regions/tracks/tracks_region.h"

namespace {

// Sorts each left or right press by where it lands and by the current tool, then either runs a
// command at once or starts a drag. A left press is tried as header edge, time area and header
// column in that order, and the handler for that place records what was hit in mouse_ and sets
// dragMode or calls a Begin function. A nonzero dragMode marks a running drag, so the next press
// of either button cancels it from the values saved in mouse_. Event presses depend on the hover
// state, which has to match the press point before hoverPart_ is read.
constexpr int kEdgeZone = 5;

bool HasAny(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) != 0; }

}  // namespace

// Falls back to the select tool without a view, so callers can compare the result without a null
// check.
int TracksRegion::CurrentTool() const noexcept {
  const EditorView* view = View();
  return view != nullptr ? view->EffectiveTool() : tracks_tool::kSelect;
}

// The bounds are half open: a point at area.Right() or at the region's height is already outside.
// The vertical test uses the region's own height and not that of the time area.
bool TracksRegion::IsInTimeArea(Point point) const {
  const Rect area = TimeArea();
  return point.x >= HeaderWidth() && point.x >= area.x && point.x < area.Right() && point.y >= 0 &&
         point.y < RectRef().height;
}

// Finds the row whose lower edge can be gripped: a strip kEdgeZone pixels high that ends at the
// row's bottom on screen. With a row at 100, height 40, scrollTop_ 20 and a track space of 3 below
// it, bottom is 123 and the strip covers y 118 to 122. The last kEdgeZone pixels of the header's
// width are left out, and minimized or collapsed rows have no grip.
TracksRegion::Row* TracksRegion::RowEdgeAt(Point point) const {
  if (zoom_ <= 0 || point.x >= HeaderWidth() - kEdgeZone || point.x < 0) return nullptr;
  const int space = Settings() != nullptr ? Settings()->trackSpace : 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = *rows_[i];
    const bool last = i + 1 == rows_.size();
    // The track space belongs to the grip only when there is a gap. If the next row starts right
    // at this one's bottom, adding the space would push the strip into that row.
    const bool gapFollows = last || rows_[i + 1]->rect.y > row.rect.Bottom();
    const int bottom = row.rect.Bottom() - scrollTop_ + (gapFollows ? space : 0);
    if (point.y < bottom - kEdgeZone || point.y >= bottom || point.x < row.rect.x) continue;
    const Track* track = row.GetTrack();
    if (track == nullptr || track->Properties().laneMinimized || row.rect.height <= kCollapsedRowHeight) continue;
    return rows_[i].get();
  }
  return nullptr;
}

// Gives the display index of the track at or below y, or 0 when there is no such row or the row
// has no track.
int TracksRegion::RowIndexAt(int y) const noexcept {
  const Row* row = RowAtOrBelow(y);
  const Track* track = row != nullptr ? row->GetTrack() : nullptr;
  return track != nullptr ? track->GetDisplayIndex() : 0;
}

bool TracksRegion::OnLeftDown(WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return false;
  // This has to come before mouse_.Clear(): OnRightDown cancels the running drag with the saved
  // height and the live undo stamp, which Clear would wipe.
  if (dragMode != 0) return OnRightDown(event);
  TakeFocus();
  mouse_.Clear();
  const Point point{event.x, event.y};
  if (IsOnHeaderEdge(point)) {
    BeginHeaderResize(point);
    return true;
  }
  if (IsInTimeArea(point)) {
    // The view tool gets the press first; events are looked at only when it declines.
    if (!BeginViewToolDrag(point, true)) PressTimeArea(event);
    return true;
  }
  // The strip just left of the header's right edge is excluded, so a press there that
  // IsOnHeaderEdge did not accept is consumed without effect.
  if (point.x >= 0 && point.x < HeaderWidth() - kEdgeZone) PressHeaderColumn(event);
  return true;
}

// Tries the targets from the most specific to the least: a row's lower edge, the view tools, the
// space below the rows, then the header itself. The edge comes first and so wins under each tool.
void TracksRegion::PressHeaderColumn(WidgetEvent& event) {
  const Point point{event.x, event.y};
  if (Row* edge = RowEdgeAt(point)) {
    Track* track = edge->GetTrack();
    dragMode = tracks_drag::kTrackHeight;
    mouse_.heightTrack.Set(track);
    // CancelMouseEdit puts this height back if the drag is cancelled.
    mouse_.savedHeight = track->GetHeight();
    mouse_.heightZoom = zoom_;
    // Distance of the press from the row's own bottom, without the track space. With the bottom at
    // 120 on screen, a press at 118 gives -2 and one at 122, in the space below, gives 2.
    mouse_.pressOffset = point.y - (edge->rect.Bottom() - scrollTop_);
    mouse_.activeAtPress = true;
    BeginMouseDragVertical(point);
    SetDragging(true);
    return;
  }
  const int tool = CurrentTool();
  if (tool == tracks_tool::kSlide || tool == tracks_tool::kZoomY || tool == tracks_tool::kZoomXY) {
    BeginViewToolDrag(point, false);
    return;
  }
  const bool belowRows = rows_.empty() || point.y >= rows_.back()->rect.Bottom() - scrollTop_;
  if (belowRows) {
    // The pencil adds a track on a single press; these three tools need a double click without
    // Shift or Ctrl.
    const bool plainDoubleClick =
        HasAny(event.flags, kEventDoubleClick) && !HasAny(event.flags, kEventShift | kEventCtrl) &&
        (tool == tracks_tool::kSelect || tool == tracks_tool::kSegment || tool == tracks_tool::kScalpel);
    // The shared lock covers just this check and is released before the command runs.
    bool arrangement = false;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      arrangement = EditedArrangement(token) != nullptr;
    }
    if (arrangement && (tool == tracks_tool::kPencil || plainDoubleClick)) {
      if (EditorView* view = View()) view->ExecuteCommand(add_track_menu::kAddTrack);
    }
    return;
  }
  Row* row = RowAt(point.y);
  // A press left of an indented row's header hits nothing.
  if (row == nullptr || row->GetTrack() == nullptr || point.x < row->rect.x) return;
  PressTrackHeader(*row, event);
}

// Focuses the track first, then lets the tool decide. The exclusive lock spans focus, deletion and
// drag start; a double click only stores the track in an ObjectRef, which carries it out of the
// lock for the properties dialog.
void TracksRegion::PressTrackHeader(Row& row, WidgetEvent& event) {
  ObjectRef properties;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Arrangement* arrangement = EditedArrangement(token);
    Track* track = row.GetTrack();
    if (arrangement == nullptr || track == nullptr) return;
    // Skipped when the track already has the focus and no event is selected; with events selected
    // the call is made even for the focus track.
    if (arrangement->GetFocusTrack() != track || arrangement->GetSelectedEventCount() > 0)
      arrangement->FocusTrackAndSelect(token, track);
    if (CurrentTool() == tracks_tool::kEraser) {
      DeleteTrack(token, *track, true, false);
      // Neither track nor row is touched again after the deletion.
      return;
    }
    if (HasAny(event.flags, kEventDoubleClick)) {
      properties.Set(track);
    } else if (CurrentTool() == tracks_tool::kSelect || CurrentTool() == tracks_tool::kPencil) {
      BeginTrackDrag(*track, {event.x, event.y});
    }
  }
  // The dialog runs without the lock.
  if (properties.Get() != nullptr) EditTrackProperties(properties);
}

// Select, pencil, eraser and scalpel work on events here, the segment tool starts its own drag,
// and other tools do nothing.
void TracksRegion::PressTimeArea(WidgetEvent& event) {
  const Point point{event.x, event.y};
  const int tool = CurrentTool();
  if (tool != tracks_tool::kSelect && tool != tracks_tool::kPencil && tool != tracks_tool::kEraser &&
      tool != tracks_tool::kScalpel) {
    if (tool == tracks_tool::kSegment) BeginSegmentDrag(point);
    return;
  }
  EventZone* zone = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (EditedArrangement(token) == nullptr) return;
    // PressEvent chooses the drag from hoverPart_, so the hover state is refreshed when the
    // pointer has moved since it was last worked out.
    if (point != pointer_) UpdateHover(token, point, true);
    zone = ZoneAt(RowAt(point.y), point);
  }
  const bool shift = HasAny(event.flags, kEventShift);
  const bool ctrl = HasAny(event.flags, kEventCtrl);
  if (zone != nullptr) {
    mouse_.pressed = zone->GetEvent();
    // Has to be read before anything below changes the selection.
    mouse_.pressedWasSelected = mouse_.pressed->IsSelected();
    mouse_.pressFlags = event.flags;
  }
  // Shift clears the selection even over an event, empty space clears it unless Ctrl is down, and
  // an event without Shift is left to PressEvent. The zone passed to PressEvent therefore never
  // has this deselection behind it.
  if (shift || (zone == nullptr && !ctrl)) DeselectAllEvents();
  if (!shift && zone != nullptr) {
    PressEvent(*zone, event);
    return;
  }
  // With Shift or Ctrl the row is dropped, so these presses start a rubber band and draw no event.
  Row* row = shift || ctrl ? nullptr : RowAt(point.y);
  if (row != nullptr &&
      (tool == tracks_tool::kPencil || (tool == tracks_tool::kSelect && HasAny(event.flags, kEventDoubleClick)))) {
    DrawNewEvent(*row, event);
    return;
  }
  BeginRubberBand(point);
}

// Takes its own exclusive lock, after the caller's shared one has ended. With nothing selected it
// returns before opening an edit scope.
void TracksRegion::DeselectAllEvents() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr || arrangement->GetSelectedEventCount() == 0) return;
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  scope.DeselectAll();
  scope.Commit();
}

void TracksRegion::BeginRubberBand(Point point) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // Below the last row there is nothing to start from, so no drag begins.
  if (RowAtOrBelow(point.y) == nullptr) return;
  mouse_.startRow = RowIndexAt(point.y);
  BeginTimeDrag(token, point);
}

// Goes through the cases that end the press first (eraser, double clicks, knob), then fixes the
// selection, picks a drag mode from modifiers and hoverPart_, and starts the drag. The order
// decides conflicts: Ctrl beats Alt, and both beat the handles.
void TracksRegion::PressEvent(EventZone& zone, WidgetEvent& event) {
  EditorView* view = View();
  Event* pressed = zone.GetEvent();
  const int tool = CurrentTool();
  const bool ctrl = HasAny(event.flags, kEventCtrl);
  const Point point{event.x, event.y};
  if (tool == tracks_tool::kEraser) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Arrangement* arrangement = EditedArrangement(token))
      arrangement->PerformAction(token, DeleteEventsAction::FromEvent(pressed));
    // The event has been handed to the delete action, so the pointer must not stay behind.
    mouse_.pressed = nullptr;
    return;
  }
  if (HasAny(event.flags, kEventDoubleClick) && !ctrl && pressed->IsSound() &&
      (hoverPart_ == kVolumeHandle || hoverPart_ == kFadeInHandle || hoverPart_ == kFadeOutHandle)) {
    // The handle's field first: gain, fade-in or fade-out time.
    mouse_.Clear();
    const auto& properties = GetEditorCommandServices().soundEventProperties;
    if (properties) properties(*view, pressed, hoverPart_);
    return;
  }
  // The scalpel is excluded so that two quick presses split twice instead of opening the event.
  if (HasAny(event.flags, kEventDoubleClick) && !ctrl && hoverPart_ == kNoHoverPart &&
      tool != tracks_tool::kScalpel) {
    OpenPressedEvent();
    return;
  }
  if (PressKnob(zone, event)) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr) return;
  // An event that is already selected keeps the whole selection, so several events can be dragged
  // together.
  if (!ctrl && !pressed->IsSelected()) {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.SetFocusEvent(pressed);
    scope.Commit();
  }
  // Converted from view time to the scale of event positions, since it is compared with
  // pressed->position below.
  const std::int64_t anchor = view->FromViewTime(token, view->ColumnTime(point.x));
  const auto* track = static_cast<const Track*>(pressed->GetTrack());
  mouse_.startRow = track != nullptr ? track->GetDisplayIndex() : 0;
  int mode = 0;
  bool byHandle = false;
  if (ctrl) {
    mode = tracks_drag::kMoveEvents;
  } else if (HasAny(event.flags, kEventAlt) && pressed->IsSource()) {
    // Alt sizes the nearer end. For an event at 1000 with length 400 the middle is 1200: an anchor
    // of 1250 sizes the end, while 1200 or less sizes the start.
    mode = anchor > pressed->position + pressed->length / 2 ? tracks_drag::kSizeEnd : tracks_drag::kSizeStart;
  } else if (hoverPart_ == 0 && pressed->IsSound()) {
    mode = tracks_drag::kGain;
    mouse_.startGain = static_cast<const SoundEvent*>(pressed)->gain;
    byHandle = true;
  } else if ((hoverPart_ == 1 || hoverPart_ == 2) && pressed->IsSound()) {
    const Rect& handle = hoverParts_.rects[static_cast<std::size_t>(hoverPart_)];
    mode = hoverPart_ == 1 ? tracks_drag::kFadeIn : tracks_drag::kFadeOut;
    // Fade-in measures from the handle's left edge, fade-out from its last pixel. For a handle at
    // x 200, 8 wide, a press at 205 gives 5 or -2.
    mouse_.handleOffset = point.x - (hoverPart_ == 1 ? handle.x : handle.Right() - 1);
    byHandle = true;
  } else if ((hoverPart_ == 3 || hoverPart_ == 4) && pressed->IsSeq()) {
    mode = hoverPart_ == 3 ? tracks_drag::kStretchStart : tracks_drag::kStretchEnd;
    byHandle = true;
  } else if (hoverPart_ == 5 || hoverPart_ == 6) {
    mode = hoverPart_ == 5 ? tracks_drag::kSizeStart : tracks_drag::kSizeEnd;
    byHandle = true;
  } else if (hoverPart_ == kNoHoverPart && tool == tracks_tool::kScalpel) {
    if (pressed->IsSource()) SplitAt(token, *arrangement, *pressed, point);
    mouse_.pressed = nullptr;
    return;
  } else if (hoverPart_ == kNoHoverPart) {
    mode = tracks_drag::kMoveEvents;
  }
  // A part that does not fit the event's kind, such as a stretch handle on an event that is not a
  // Seq, leaves mode at 0 and starts no drag.
  if (mode == 0) return;
  // A handle drag is active from the press; a move, or an Alt sizing, is not marked as dragging
  // yet.
  mouse_.activeAtPress = byHandle;
  dragMode = mode;
  if (EditorView* editor = View()) editor->ResetCtrlTaps();
  if (mode == tracks_drag::kGain || mode == tracks_drag::kFadeIn || mode == tracks_drag::kFadeOut) {
    SetCapture();
    mouse_.pressPoint = point;
    Widget::SetDragOrigin(point);
  } else {
    BeginMouseDrag(point);
  }
  SetSlideSpan(anchor, pressed->position, pressed->End(), mouse_.startRow, {0, 0, 0, 0});
  UpdateAltMode(point, HasAny(event.flags, kEventAlt));
  if (byHandle) SetDragging(true);
}

// Splits at the snapped time, which must lie strictly inside the event: for one from 1000 to 1400,
// a time snapped to 1000 or 1400 does nothing, as one part would be empty.
void TracksRegion::SplitAt(LockToken& token, Arrangement& arrangement, Event& event, Point point) {
  EditorView* view = View();
  std::int64_t time = view->ColumnTime(point.x);
  time = view->FromViewTime(token, SnapTime(token, time, false));
  if (time <= event.position || time >= event.End()) return;
  auto split = std::make_unique<SplitEventAction>(token, arrangement, &event, time);
  // The action is moved away in the next call, so this plain pointer is the way to its result; it
  // is read only after PerformAction has succeeded.
  SplitEventAction* step = split.get();
  if (!arrangement.PerformAction(token, std::move(split))) return;
  if (Event* right = step->RightPart()) {
    EventEditScope scope(token, arrangement);
    scope.Begin();
    scope.SetFocusEvent(right);
    scope.Commit();
  }
}

// Opens the pressed event only if it is a source event that has a source. The check runs under a
// shared lock, the callback without it.
void TracksRegion::OpenPressedEvent() {
  EditorView* view = View();
  const auto& open = GetEditorCommandServices().openEvent;
  if (view == nullptr || !open) return;
  const Event* event = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (mouse_.pressed == nullptr || !mouse_.pressed->IsSource()) return;
    if (static_cast<SourceEvent*>(mouse_.pressed)->source.Get() != nullptr) event = mouse_.pressed;
  }
  // mouse_.pressed has been copied by now, and the callback starts with no press left over.
  mouse_.Clear();
  if (event != nullptr) open(*view, event);
}

bool TracksRegion::OnRightDown(WidgetEvent& event) {
  TakeFocus();
  if (dragMode == 0)
    RightPress({event.x, event.y});
  else
    CancelMouseEdit();
  return true;
}

// Unlike the left press, this takes the header's full width, edge strip included, and only moves
// the focus there.
void TracksRegion::RightPress(Point point) {
  if (point.x >= 0 && point.x < HeaderWidth()) {
    Row* row = RowAt(point.y);
    if (row != nullptr && point.x >= row->rect.x) FocusTrack(row->GetTrack());
    return;
  }
  const int tool = CurrentTool();
  if (!IsInTimeArea(point) || (tool != tracks_tool::kSelect && tool != tracks_tool::kPencil &&
                               tool != tracks_tool::kEraser && tool != tracks_tool::kScalpel))
    return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr) return;
  UpdateHover(token, point, true);
  EventZone* zone = ZoneAt(RowAt(point.y), point);
  EventEditScope scope(token, *arrangement);
  if (zone != nullptr) {
    Event* pressed = zone->GetEvent();
    // A press inside an existing selection leaves it whole.
    if (pressed->IsSelected()) return;
    scope.Begin();
    scope.SetFocusEvent(pressed);
    // Empty space drops the event selection only when there is no time range; with a range the
    // selected events stay.
    scope.Commit();
  } else if (arrangement->GetSelectionStart() == arrangement->GetSelectionEnd() &&
             arrangement->GetSelectedEventCount() > 0) {
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
}

// Takes back what the drag has changed and then resets the state. Each step reads dragMode or
// mouse_, so Clear and CancelDrag have to come last.
void TracksRegion::CancelMouseEdit() {
  if (dragMode == tracks_drag::kViewTool) CancelViewToolDrag();
  if (mouse_.live != nullptr || mouse_.liveKnob != nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Arrangement* arrangement = EditedArrangement(token);
        arrangement != nullptr && arrangement->History().CurrentStamp() == mouse_.liveStamp)
      arrangement->History().Undo();
  }
  if (dragMode == tracks_drag::kTrackHeight) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (auto* track = static_cast<Track*>(mouse_.heightTrack.Get())) track->SetHeight(token, mouse_.savedHeight);
  }
  // The ghosts of a move go with it.
  if (dragMode == tracks_drag::kMoveEvents && IsDragging()) Invalidate(TimeArea());
  ClearStretchGhost();
  mouse_.Clear();
  CancelDrag();
}

void TracksRegion::OnCaptureLost() {
  if (dragMode != 0) EndDrag();
  mouse_.Clear();
  // The next hover update looks again.
  pointer_ = {-1, -1};
}
