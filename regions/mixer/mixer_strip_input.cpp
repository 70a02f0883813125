// A strip under the mouse: the hover zones, the gain fader's and the pan
// control's drags and wheel steps (one undo step per drag, amended while
// nothing else entered the history; a right press takes a gain drag back),
// clicks that focus the track or open its properties, a meter click
// switching between peak and RMS, and the buttons' toggles.
#include <algorithm>
#include <cmath>

#include "actions/compound_action.h"
#include "actions/tracks/track_value_actions.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/track_action_makers.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/tracks/track_windows.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "model/tracks/track_edit_owner.h"
#include "regions/mixer/mixer_strip.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "regions/mixer/mixer_strip_texts.h"

namespace {

// The right and bottom edges are outside, so adjoining rectangles never share a pixel and an empty
// one contains no point.
bool Inside(const Rect& r, Point p) noexcept { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height; }

// The pages of the track properties a gain or a pan click opens.
constexpr int kGainPropertiesPage = 3;
constexpr int kPanPropertiesPage = 4;

}  // namespace

// The first matching test wins, so the order of the tests settles which zone an overlapping point
// belongs to. OnLeftDown and OnWheel ask again at their own point instead of relying on the last
// hover.
MixerStrip::HoverZone MixerStrip::ZoneAt(Point p) const noexcept {
  const MixerStripRows& rows = panel_.Rows();
  const int w = RectRef().width;
  if (w < 5) return kPlainZone;
  if (p.y < rows.faderTop || p.y >= rows.faderTop + rows.faderHeight) {
    if (rows.panRowHeight > 0 && p.y >= rows.panRowTop && p.y < rows.panRowTop + rows.panRowHeight)
      return Inside(panRect_, p) ? kPanZone : kPlainZone;
    if (rows.valueRowHeight > 0 && p.y >= rows.valueRowTop && p.y < rows.valueRowTop + rows.valueRowHeight) {
      const bool pan = !panRect_.IsEmpty();
      // The middle pixel belongs to neither text: at width 61, x up to 29 is the gain text, 30 is
      // plain, and the pan text starts at 31.
      if (p.x < w / 2 && (showsGainFader_ || pan)) return kGainTextZone;
      if (p.x >= w / 2 + 1 && pan) return kPanTextZone;
    }
    return kPlainZone;
  }
  if (showsGainFader_ && Inside(FaderRect(), p)) return kFaderZone;
  // A shown parameter shares the zone of the gain fader, so handlers of kFaderZone must test
  // showsParameter_ before they treat it as gain.
  if (showsParameter_ && Inside(ShownParameterRect(), p)) return kFaderZone;
  if (Inside(gridRect_, p)) return kGridZone;
  if (Inside(peakHoldRect_, p)) return kPeakHoldZone;
  if (track_.Get() != nullptr && !hasOwnLayout_ && panel_.ZoomFactor() >= 1.0 &&
      Inside(MeterRect(), p))
    return kMeterZone;
  return kPlainZone;
}

// Repaints only when the zone changes, but refreshes the pan hint on each call. The grid hint is
// left to HoverGridBox, because it also depends on the row and column.
void MixerStrip::SetZone(HoverZone zone) {
  if (zone != kGridZone && zone != kPanZone) HideHint();
  if (zone != hoverZone_) {
    hoverZone_ = zone;
    InvalidateAll();
  }
  if (zone == kPanZone) UpdatePanHint();
}

void MixerStrip::OnMouseLeave() {
  // A drag may leave the strip with the mouse captured, so its zone stays lit until the drag is
  // over.
  if (dragMode_ == 0) SetZone(kNoZone);
}

// With no drag running this only tracks the hover and returns false; during a drag each move is
// consumed, even if the fader track has gone.
bool MixerStrip::OnMouseMove(WidgetEvent& event) {
  if (dragMode_ == 0) {
    SetZone(ZoneAt({event.x, event.y}));
    if (hoverZone_ == kGridZone) HoverGridBox({event.x, event.y});
    return false;
  }
  if (dragMode_ == kParameterDrag) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    MoveParameter(hold, event);
    return true;
  }
  Track* fader = GetFaderTrack();
  if (fader == nullptr) return true;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  if (dragMode_ == kPanDrag) {
    const int before = fader->GetPan();
    panControl_.DragEdit(hold, *fader, event);
    if (fader->GetPan() != before) InvalidatePan();
    // UpdatePanHint is run without the lock here, as it is in OnWheel and EndPanDrag.
    hold.Release();
    UpdatePanHint();
    return true;
  }
  // In a normal drag grabY_ is the offset between mouse and cap, so d is the cap's new y: pressed
  // at 120 with the cap at 100, a move to 130 gives 110. In a fine drag grabY_ is the press point
  // and two pixels make one gain unit: 10 pixels up give d = -10 and add 5 to pressGain_.
  const int d = event.y - grabY_;
  const int gain = fineDrag_ ? ClampMixerGain(pressGain_ - d / 2) : MixerGainForDecibels(panel_.YToDecibels(d));
  SetGain(hold, *fader, gain);
  return true;
}

void MixerStrip::SetGain(LockToken& token, Track& fader, int gain) {
  gain = ClampMixerGain(gain);
  // Compared after clamping, so pushing on against the end of the range neither edits nor
  // repaints.
  if (gain == fader.GetGain()) return;
  gainEdits_.EditValue(token, fader, ReadoutKind::kGain, fader.GetGain(), gain);
  Invalidate(Inflated(FaderRect(), 4));
  const MixerStripRows& rows = panel_.Rows();
  if (rows.valueRowHeight > 0) Invalidate({0, rows.valueRowTop, RectRef().width, rows.valueRowHeight});
}

void MixerStrip::SwitchMeterKind() {
  Track* meter = GetMeterTrack();
  Arrangement* arrangement = meter != nullptr ? meter->GetArrangement() : nullptr;
  if (arrangement == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  const TrackProperties& p = meter->Properties();
  // With the peak meter on, this switches RMS on or off beside it; with both off, it turns RMS on.
  // Only RMS alone goes on to the compound step below.
  if (p.peakMeter || !p.rmsMeter) {
    arrangement->PerformAction(hold, MakeToggleRmsMeterAction(*meter));
    return;
  }
  // The RMS meter alone is on: the peak meter takes over in one step, so
  // that one meter always stays on.
  auto peak = MakeTogglePeakMeterAction(*meter);
  CompoundAction* both = PerformCompoundAction(*arrangement, hold);
  // The name has to be read before peak is moved into the compound on the next line. The compound
  // itself may be null, hence the test.
  if (both != nullptr) both->SetName(peak->GetName());
  CompoundAction::PerformAndAppendTo(both, hold, *arrangement, std::move(peak));
  CompoundAction::PerformAndAppendTo(both, hold, *arrangement, MakeToggleRmsMeterAction(*meter));
}

void MixerStrip::ResetPeakHolds(bool everyTrack) {
  const MixerMeterSource& source = panel_.MeterSource();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (hasOwnLayout_) {
    // The device inputs: all of them, or those that feed the track.
    if (source.resetInputHolds == nullptr) return;
    if (everyTrack) {
      // Here -1 stands for all the inputs at once.
      source.resetInputHolds(source.context, -1);
      return;
    }
    const std::int32_t first = FirstInputChannel();
    if (first < 0) return;
    // The track's inputs are consecutive: a first channel of 4 with two meter channels resets 4
    // and 5.
    for (std::int32_t c = 0; c < std::min(meterChannels_, kMaxMeterChannels); ++c)
      source.resetInputHolds(source.context, first + c);
    return;
  }
  if (source.resetHolds == nullptr) return;
  if (!everyTrack) {
    if (const Track* track = GetMeterSourceTrack()) source.resetHolds(source.context, *track);
    return;
  }
  const Track* own = GetTrack();
  const Arrangement* arrangement = own != nullptr ? own->GetArrangement() : nullptr;
  if (arrangement == nullptr) return;
  for (const Track* t = arrangement->FirstTrack(); t != nullptr; t = arrangement->NextTrack(t))
    source.resetHolds(source.context, *t);
}

// The zones that take their own lock or need an exclusive one are dealt with first; the shared
// lock is taken only for the gain and focus cases left over. Without a track the press is still
// consumed.
bool MixerStrip::OnLeftDown(WidgetEvent& event) {
  const HoverZone zone = ZoneAt({event.x, event.y});
  SetZone(zone);
  Track* track = GetTrack();
  if (track == nullptr) return true;
  if (zone == kMeterZone) {
    SwitchMeterKind();
    return true;
  }
  if (zone == kGridZone) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    PressGridBox(hold, {event.x, event.y}, (event.flags & kEventShift) != 0);
    return true;
  }
  if (zone == kPeakHoldZone) {
    // A single click clears the holds of this strip's meter, a double-click those of every track.
    ResetPeakHolds((event.flags & kEventDoubleClick) != 0);
    return true;
  }
  if (zone == kPanZone || zone == kPanTextZone) {
    PressPan(event, zone);
    return true;
  }
  const bool twice = (event.flags & kEventDoubleClick) != 0;
  if (zone == kFaderZone && showsParameter_) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    PressParameter(hold, event, *track);
    return true;
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Track* fader = GetFaderTrack();
  if (zone == kFaderZone && fader != nullptr) {
    if ((event.flags & kEventCtrl) != 0) {
      // A null owner means no other view is editing this gain. If one is, or the gain is already
      // 0, Ctrl+click does nothing but is still consumed.
      if (fader->GetGain() != 0 && EditOwnerOf(*fader, TrackEditedValue::kGain) == nullptr) {
        gainEdits_.BeginEdit();
        gainEdits_.SetValue(hold, *fader, ReadoutKind::kGain, 0);
      }
      return true;
    }
    if (twice) {
      OpenTrackProperties(hold, fader, kGainPropertiesPage);
      return true;
    }
    // If the edit can't be opened, no drag starts and the mouse is not captured. Once it is open,
    // EndGainDrag must close it with EndValueEdit.
    if (!panel_.BeginValueEdit(hold, *fader)) return true;
    SetCapture();
    dragMode_ = kGainDrag;
    fineDrag_ = (event.flags & kEventShift) != 0;
    // Keeping the offset from the cap prevents a jump when the cap is pressed off its centre.
    grabY_ = fineDrag_ ? event.y : event.y - panel_.LevelToY(MixerGainLevel(fader->GetGain()));
    pressGain_ = fader->GetGain();
    // The drag's SetGain calls fall between this BeginEdit and the one in EndGainDrag, which keeps
    // them together as one undo step.
    gainEdits_.BeginEdit();
    Invalidate(Inflated(FaderRect(), 4));
    return true;
  }
  if (zone == kGainTextZone && fader != nullptr) {
    if (EditOwnerOf(*fader, TrackEditedValue::kGain) != nullptr) return true;
    if ((event.flags & kEventCtrl) != 0) {
      if (fader->GetGain() != 0) gainEdits_.SetValue(hold, *fader, ReadoutKind::kGain, 0);
      return true;
    }
    OpenTrackProperties(hold, fader, kGainPropertiesPage);
    return true;
  }
  // FocusTrack takes the lock itself, so this one is given up first. Presses in plain areas end
  // here, as do those on a fader or gain text without a fader track.
  hold.Release();
  FocusTrack(twice);
  return true;
}

void MixerStrip::FocusTrack(bool openProperties) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Track* track = GetTrack();
  if (track == nullptr) return;
  panel_.FocusStrip(hold, this, false);
  if (openProperties) OpenTrackProperties(hold, track, -1);
}

// The guard comes back released, so callers must not touch the track afterwards and return at
// once. The track is put into the reference while the lock still holds; past that point the raw
// pointer is not used.
void MixerStrip::OpenTrackProperties(ProjectLockGuard& hold, Track* track, int page) {
  ObjectRef ref;
  ref.Set(track);
  // The dialog takes the lock itself.
  hold.Release();
  EditTrackProperties(ref, page);
}

void MixerStrip::InvalidatePan() {
  Invalidate(Inflated(panRect_, 1));
  const MixerStripRows& rows = panel_.Rows();
  if (rows.valueRowHeight > 0) Invalidate({0, rows.valueRowTop, RectRef().width, rows.valueRowHeight});
}

// Ctrl resets the pan, a click on the text or a double-click opens the properties, and any other
// press starts a drag. Ctrl is tested first, so Ctrl with a double-click resets too.
void MixerStrip::PressPan(const WidgetEvent& event, HoverZone zone) {
  Track* fader = GetFaderTrack();
  if (fader == nullptr || panRect_.IsEmpty()) return;
  const bool ctrl = (event.flags & kEventCtrl) != 0;
  // The pan text and Ctrl+clicks leave a pan that another view edits alone.
  if ((zone == kPanTextZone || ctrl) && EditOwnerOf(*fader, TrackEditedValue::kPan) != nullptr) return;
  if (ctrl) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    panEdits_.BeginEdit();
    panControl_.ResetToDefault(hold, *fader);
    InvalidatePan();
    return;
  }
  if (zone == kPanTextZone || (event.flags & kEventDoubleClick) != 0) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    OpenTrackProperties(hold, fader, kPanPropertiesPage);
    return;
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // A refused edit leaves dragMode_ at 0, so the moves that follow count as hovering.
  if (!panel_.BeginPanEdit(hold, *fader)) return;
  SetCapture();
  dragMode_ = kPanDrag;
  panControl_.BeginDrag(*fader, event);
  InvalidatePan();
}

void MixerStrip::EndPanDrag() {
  if (dragMode_ != kPanDrag) return;
  // Cleared before the capture is released, so an OnCaptureLost arriving from ReleaseCapture finds
  // no drag and can't end it twice.
  dragMode_ = 0;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    panel_.EndValueEdit(hold);
  }
  panControl_.EndDrag();
  ReleaseCapture();
  InvalidatePan();
  UpdatePanHint();
}

void MixerStrip::EndGainDrag(bool cancel) {
  if (dragMode_ != kGainDrag) return;
  dragMode_ = 0;
  Track* fader = GetFaderTrack();
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    panel_.EndValueEdit(hold);
  }
  // The cancel has to come before BeginEdit, while the drag's own edit is still the current one.
  if (cancel && fader != nullptr) gainEdits_.CancelEdit(*fader);
  gainEdits_.BeginEdit();
  ReleaseCapture();
  Invalidate(Inflated(FaderRect(), 4));
}

bool MixerStrip::OnLeftUp(WidgetEvent&) {
  // Each of these returns at once unless its own kind of drag is running, so calling all three
  // ends whichever one it is.
  EndGainDrag(false);
  EndPanDrag();
  EndParameterDrag(false);
  return true;
}

void MixerStrip::OnCaptureLost() {
  // Losing the capture keeps the value reached so far, just as letting go of the button does.
  EndGainDrag(false);
  EndPanDrag();
  EndParameterDrag(false);
}

bool MixerStrip::OnRightDown(WidgetEvent& event) {
  // A right press ends a drag: gain and parameter drags are taken back, a
  // pan drag kept.
  if (dragMode_ != 0) {
    EndGainDrag(true);
    EndPanDrag();
    EndParameterDrag(true);
    DiscardPendingClicks();
    return true;
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  panel_.FocusStrip(hold, this, false);
  static_cast<void>(event);
  return false;
}

bool MixerStrip::OnWheel(WidgetEvent& event) {
  if ((event.flags & (kEventCtrl | kEventAlt)) != 0) return false;
  const HoverZone zone = ZoneAt({event.x, event.y});
  Track* fader = GetFaderTrack();
  if ((zone == kPanZone || zone == kPanTextZone) && fader != nullptr && !panRect_.IsEmpty()) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    // The pan control gets a copy marked as a wheel event, so the caller's event stays as it was.
    WidgetEvent wheel = event;
    wheel.code = kEventWheel;
    panControl_.DragEdit(hold, *fader, wheel);
    InvalidatePan();
    hold.Release();
    UpdatePanHint();
    return true;
  }
  if (showsParameter_) return WheelParameter(event, zone);
  if ((zone != kFaderZone && zone != kGainTextZone) || !showsGainFader_ || fader == nullptr) return false;
  const int steps = static_cast<int>(std::lround(event.data2));
  // Small scroll amounts are rounded to whole steps: 0.4 becomes 0 and is consumed without an
  // edit, 0.5 becomes 1.
  if (steps == 0) return true;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  SetGain(hold, *fader, MixerGainAfterWheel(fader->GetGain(), steps, (event.flags & kEventShift) != 0));
  return true;
}

bool MixerStrip::HandleEvent(WidgetEvent& event) {
  if (event.code == kEventControlPressed) return true;
  if (event.code != kEventControlClicked) return false;
  // The event carries the address of the button that sent it. kButtonCount serves as "no match",
  // so a click from any other control is returned as not handled.
  std::size_t role = kButtonCount;
  for (std::size_t i = 0; i < kButtonCount; ++i)
    if (event.data1 == reinterpret_cast<std::uintptr_t>(&buttons_[i])) role = i;
  Track* track = GetTrack();
  if (role == kButtonCount || track == nullptr) return false;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  const std::uint32_t modifiers = event.flags & (kEventShift | kEventCtrl | kEventAlt);
  switch (role) {
    case kBounce: ToggleTrackBounce(hold, *track, modifiers); break;
    case kSolo: ToggleTrackSolo(hold, *track, modifiers); break;
    case kMute: ToggleTrackMute(hold, *track, modifiers); break;
    // Every role without a case of its own lands here, so a new button needs its own case above.
    default: ToggleTrackRecordArm(hold, *track, modifiers); break;
  }
  return true;
}
