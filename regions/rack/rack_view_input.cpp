// The rack under the mouse: hovered readouts, readout drags that become
// one undo step (a right press cancels it, Ctrl resets the value, a double
// click opens the track's properties on the readout's page), wheel turns
// in the mixer layout, and the row buttons' and selectors' actions.
#include <vector>

#include "core/catalogue/text_ids.h"
#include "core/project_lock.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/plugin_editor_command.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/menus/rack_selector_choices.h"
#include "gui/views/object_selector_menu.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "model/tracks/track_edit_owner.h"
#include "regions/rack/rack_chain.h"
#include "regions/rack/rack_hint_text.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/right_press_window.h"
#include "model/objects/database_object.h"
#include "regions/rack/rack_view.h"

namespace {

// Flags are masked with this before a comparison, so that == kEventCtrl means Ctrl with neither
// Shift nor Alt, whatever other bits, such as the double click, are set.
constexpr std::uint32_t kModifiers = kEventShift | kEventCtrl | kEventAlt;

// The track value a readout (1 gain, 2 pan, 3 send) edits.
TrackEditedValue EditedValueOf(int readout) noexcept { return static_cast<TrackEditedValue>(readout - 1); }

}  // namespace

// Readout 0 means no readout and row -1 no row. An unchanged pair returns at once, so a moving
// pointer repaints and renews the bubble just when it crosses into another row or readout.
void RackView::SetHover(int row, int readout) {
  if (row == hoverRow_ && readout == hoverReadout_) return;
  if (hoverRow_ >= 0 && hoverRow_ < rowCount_) Invalidate(Row(hoverRow_).rect);
  hoverRow_ = row;
  hoverReadout_ = readout;
  if (row >= 0 && row < rowCount_) Invalidate(Row(row).rect);
  if (readout != 0)
    ShowReadoutHint();
  else
    HideReadoutHint();
}

bool RackView::OnMouseMove(WidgetEvent& event) {
  const Point point{event.x, event.y};
  if (dragState_ == 2) {
    const int target = RowMoveTargetAt(event.y);
    if (target != moveTarget_) {
      moveTarget_ = target;
      InvalidateAll();
    }
    return true;
  }
  if (dragState_ == 1) {
    ParameterReadout* readout = ReadoutOf(dragRow_, dragReadout_);
    // The track comes from the hold taken in OnLeftDown, not from the row, so the drag goes on
    // editing the track it began with.
    Track* track = readoutHold_.HeldTrack();
    if (readout != nullptr && track != nullptr) {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      readout->DragEdit(token, *track, event);
      Invalidate(readout->rect);
    }
    // The exclusive lock has ended with the block above, since ShowReadoutHint takes a shared one
    // itself. It shows the hovered readout, which is still the dragged one because moves in state
    // 1 leave the hover alone.
    ShowReadoutHint();
    return true;
  }
  const int row = RowAt(point);
  SetHover(row, ReadoutAt(row, point));
  return false;
}

void RackView::OnMouseEnter(Point point) {
  const int row = RowAt(point);
  SetHover(row, ReadoutAt(row, point));
}

void RackView::OnMouseLeave() { SetHover(-1, 0); }

// A press on a readout passes three stages: a check under the shared lock, the double click with
// no lock held here, then the reset or the start of a drag under the exclusive lock. A press
// elsewhere returns false.
bool RackView::OnLeftDown(WidgetEvent& event) {
  const Point point{event.x, event.y};
  const int row = RowAt(point);
  const int readoutIndex = ReadoutAt(row, point);
  if (readoutIndex == 0) return false;
  if (readoutPressAllowed && !readoutPressAllowed()) return false;
  SetHover(row, readoutIndex);
  ParameterReadout* readout = ReadoutOf(row, readoutIndex);
  const TrackEditedValue value = EditedValueOf(readoutIndex);
  {
    // A value another control is editing is left alone; the press is
    // consumed all the same.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Track* track = RowTrack(row);
    if (readout == nullptr || track == nullptr || EditedByAnother(*track, value, this)) return true;
  }
  if ((event.flags & kEventDoubleClick) != 0) {
    if (editProperties) editProperties(Row(row).track, ReadoutPropertiesPage(readoutIndex));
    return true;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = RowTrack(row);
  if (track == nullptr) return true;
  if ((event.flags & kModifiers) == kEventCtrl) {
    readout->ResetToDefault(token, *track);
    Invalidate(readout->rect);
    return true;
  }
  // Without the hold no drag starts, yet the press is consumed. A hold taken here is given back in
  // EndReadoutDrag.
  if (!readoutHold_.Take(token, *track, value)) return true;
  // The drag's state is complete before the capture is set, so that a loss of the capture finds a
  // drag to end and a hold to release.
  dragRow_ = row;
  dragReadout_ = readoutIndex;
  dragState_ = 1;
  SetCapture();
  readout->BeginDrag(*track, event);
  return true;
}

bool RackView::OnLeftUp(WidgetEvent& /*event*/) {
  if (dragState_ == 2) {
    FinishRowMove();
    return true;
  }
  if (dragState_ != 1) return false;
  if (ParameterReadout* readout = ReadoutOf(dragRow_, dragReadout_)) readout->EndDrag();
  // Losing the capture can already run EndReadoutDrag through OnCaptureLost; the call after it
  // then finds dragState_ 0 and returns.
  ReleaseCapture();
  EndReadoutDrag();
  return true;
}

void RackView::AbandonDrag() {
  // The capture's loss ends the drag; a rack that never got the mouse (no
  // window) ends it here.
  ReleaseCapture();
  OnCaptureLost();
}

// A lost capture ends a row move as a right press does, through EndRowMove and not FinishRowMove.
// A readout drag ends without CancelDrag, unlike after a right press.
void RackView::OnCaptureLost() {
  if (dragState_ == 2)
    EndRowMove();
  else
    EndReadoutDrag();
}

// The common end of a readout drag, for a release, a cancel and a lost capture. It may run twice
// for one drag; the second run stops at dragState_ 0.
void RackView::EndReadoutDrag() {
  if (dragState_ == 0) return;
  if (ParameterReadout* readout = ReadoutOf(dragRow_, dragReadout_)) {
    if (readout->IsDragging()) readout->EndDrag();
    Invalidate(readout->rect);
  }
  dragState_ = 0;
  dragRow_ = -1;
  dragReadout_ = 0;
  if (readoutHold_.HeldTrack() != nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    readoutHold_.Release(token);
  }
}

bool RackView::OnRightDown(WidgetEvent& /*event*/) {
  // The release of a right press that ends a drag opens no context menu.
  if (dragState_ == 2) {
    ReleaseCapture();
    EndRowMove();
    ForgetRightPress();
    return true;
  }
  if (dragState_ != 1) return false;
  ParameterReadout* readout = ReadoutOf(dragRow_, dragReadout_);
  Track* track = readoutHold_.HeldTrack();
  if (readout != nullptr && track != nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // Cancelling has to come before the capture is released: the loss of the capture ends the drag
    // and gives up the hold, which is where the track comes from.
    readout->CancelDrag(*track);
    Invalidate(readout->rect);
  }
  ReleaseCapture();
  EndReadoutDrag();
  ForgetRightPress();
  return true;
}

// The wheel edits the hovered readout at once through DragEdit. Ctrl or Alt, another layout, or no
// hovered readout leaves the event unhandled; Shift is let through to DragEdit.
bool RackView::OnWheel(WidgetEvent& event) {
  if (!options_.mixerLayout || (event.flags & (kEventCtrl | kEventAlt)) != 0) return false;
  ParameterReadout* readout = ReadoutOf(hoverRow_, hoverReadout_);
  Track* track = RowTrack(hoverRow_);
  if (readout == nullptr || track == nullptr) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  readout->DragEdit(token, *track, event);
  Invalidate(readout->rect);
  return true;
}

// Events name their sender by address in data1, which is compared with the controls of the rack's
// rows; an event from another control returns false.
bool RackView::HandleEvent(WidgetEvent& event) {
  if (event.code == kEventHoverEntered || event.code == kEventHoverLeft) {
    for (int i = 0; i < rowCount_; ++i)
      if (event.data1 == reinterpret_cast<std::uintptr_t>(&Row(i).selector)) {
        if (event.code == kEventHoverEntered) ShowStatusHint(i);
        else HideStatusHint();
        return true;
      }
    return false;
  }
  if (event.code == kEventDragBegins) {
    for (int i = 0; i < rowCount_; ++i) {
      // Moving the row is tried first; its device mapping or parameter is dragged out only if
      // BeginRowMove declines.
      if (event.data1 == reinterpret_cast<std::uintptr_t>(&Row(i).selector))
        return BeginRowMove(i) || DragOutRowObject(i, false);
      if (event.data1 == reinterpret_cast<std::uintptr_t>(&Row(i).inputSelector)) return DragOutRowObject(i, true);
    }
    return false;
  }
  // A press on one of the rack's buttons is consumed without acting; the release does the work in
  // ActOnButton.
  const bool release = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  if (!release && event.code != kEventControlPressed && event.code != kEventControlRightPressed) return false;
  for (int i = 0; i < rowCount_; ++i)
    for (int part = 0; part < RackRow::kPartCount; ++part)
      if (event.data1 == reinterpret_cast<std::uintptr_t>(&Row(i).Button(part)))
        return !release || ActOnButton(i, part, event);
  return false;
}

// The selectors and the new-effect button open menus or take locks of their own, so they leave
// before the exclusive lock below. The other parts act under it, refresh while they still hold the
// token, and call changed once the lock is free.
bool RackView::ActOnButton(int rowIndex, int part, const WidgetEvent& event) {
  if (RowTrack(rowIndex) == nullptr) return true;
  if (part == RackRow::kSelector) return ActOnSelector(rowIndex, event);
  if (part == RackRow::kInputSelector) return ActOnInputSelector(rowIndex, event);
  if (part == RackRow::kNewEffect) return ShowNewEffectMenu(rowIndex);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Track* track = RowTrack(rowIndex);
    if (track == nullptr) return true;
    switch (part) {
      case RackRow::kSelect:
        if (Arrangement* arrangement = track->GetArrangement(); arrangement && arrangement->GetFocusTrack() != track)
          arrangement->FocusTrackAndSelect(token, track);
        break;
      case RackRow::kInputBypass: ToggleInputMapBypass(token, *track); break;
      case RackRow::kEditorButton: track->SetEmbeddedEditorShown(token, !track->EmbeddedEditorShown()); break;
      default:
        // The same button switches the bounce on a bounce track without a device, matching the id
        // LayoutPass gives it, and the device's bypass elsewhere.
        if (track->IsBounceWithoutDevice())
          ToggleTrackBounce(token, *track, event.flags & kModifiers);
        else
          ToggleDeviceMapBypass(token, *track);
        break;
    }
    Refresh(token);
  }
  if (changed) changed();
  return true;
}

namespace {

// The command keeps a reference to the caller's ObjectRef, not a copy, so what is passed in must
// outlive the context; the callers hand over row.track and no local.
RackSelectorContext SelectorContext(Track& track, EditorView* view, ObjectRef& reference) {
  RackSelectorContext context;
  context.track = &track;
  context.makeChoice = RackSelectorChoiceMaker();
  if (view != nullptr)
    context.trackMenuCommand = [view, &reference](int command) { TrackMenu::Execute(*view, command, reference); };
  return context;
}

}  // namespace

// The order of the cases decides: a parameter selector opens its menu on either button, a right
// click comes before the modifiers, and these come before what the kind of device does on a plain
// click.
bool RackView::ActOnSelector(int rowIndex, const WidgetEvent& event) {
  RackRow& row = Row(rowIndex);
  const std::uint32_t modifiers = event.flags & kModifiers;
  const bool output = row.selector.id == static_cast<std::int32_t>(text_id::track_outputselector);
  if (row.selector.id == static_cast<std::int32_t>(text_id::track_paramselector)) {
    Track* track = RowTrack(rowIndex);
    ObjectSelectorMenu::ShowParameterSelector(&row.selector, {}, SelectorContext(*track, view_, row.track),
                                              modifiers == kEventShift);
  } else if (event.code == kEventControlRightClicked) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      Track* track = RowTrack(rowIndex);
      if (track == nullptr) return true;
      if (Arrangement* arrangement = track->GetArrangement(); arrangement && arrangement->GetFocusTrack() != track)
        arrangement->FocusTrackAndSelect(token, track);
    }
    const int placement = options_.inspectorLayout
                              ? (options_.showEditors ? TrackMenu::kInspectorRackEditor : TrackMenu::kInspectorRack)
                          : options_.mixerLayout ? TrackMenu::kMixerRack
                                                 : TrackMenu::kStripRack;
    if (showTrackMenu) showTrackMenu(row.selector, row.track, placement);
    ForgetRightPress();
  } else if (modifiers == kEventAlt || modifiers == kEventShift) {
    // Alt or Shift alone comes here; both together, or Ctrl added, count as a plain click. Alt
    // takes the device away by assigning null, except on an output selector, where it does
    // nothing.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Track* track = RowTrack(rowIndex);
    if (track == nullptr) return true;
    if (modifiers == kEventShift)
      ToggleDeviceMapBypass(token, *track);
    else if (!output)
      AssignTrackDevice(token, *track, nullptr);
  } else if (row.kind == RackDeviceKind::kBus && options_.inspectorLayout) {
    options_.showSend = !options_.showSend;
    if (sizeChanged) sizeChanged();
  } else if (row.kind == RackDeviceKind::kBounce) {
    return ShowBounceMenu(rowIndex);
  } else if (row.kind == RackDeviceKind::kPlugin) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Track* track = RowTrack(rowIndex)) TogglePluginEditor(token, *track);
  } else {
    Track* track = RowTrack(rowIndex);
    ObjectSelectorMenu::ShowDeviceSelector(&row.selector, {}, SelectorContext(*track, view_, row.track));
  }
  if (changed) changed();
  return true;
}

bool RackView::ActOnInputSelector(int rowIndex, const WidgetEvent& event) {
  RackRow& row = Row(rowIndex);
  const std::uint32_t modifiers = event.flags & kModifiers;
  // The flag only notes that a menu is wanted; it opens further down, after the exclusive lock has
  // been released.
  bool menu = event.code == kEventControlRightClicked;
  if (!menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Track* track = RowTrack(rowIndex);
    if (track == nullptr) return true;
    if (modifiers == kEventAlt) {
      if (track->GetInputMap() != nullptr) AssignTrackInput(token, *track, nullptr, true);
    } else if (modifiers == kEventShift) {
      ToggleInputMapBypass(token, *track);
    } else if (!options_.showBypassButtons && track->FindInputMap() != nullptr) {
      // With the bypass buttons hidden the selector itself toggles the bypass, and a track with an
      // input mapping gets its menu by the right click.
      ToggleInputMapBypass(token, *track);
    } else {
      menu = true;
    }
  }
  if (menu) {
    Track* track = RowTrack(rowIndex);
    if (track != nullptr)
      ObjectSelectorMenu::ShowInputSelector(&row.inputSelector, {}, SelectorContext(*track, view_, row.track));
  }
  if (changed) changed();
  return true;
}

bool RackView::ShowNewEffectMenu(int rowIndex) {
  RackRow& row = Row(rowIndex);
  Track* track = RowTrack(rowIndex);
  ObjectSelectorMenu::ShowNewEffectSelector(&row.newEffect, {}, SelectorContext(*track, view_, row.track));
  if (changed) changed();
  return true;
}
