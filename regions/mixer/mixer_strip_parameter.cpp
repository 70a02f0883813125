// A strip that shows an automation parameter: its fader's rectangle, the
// curve value it shows at the editor's position, and its editing: a drag
// writes the curve as one stroke (a right press takes it back), Ctrl+click
// writes the parameter's default, the wheel steps it by 1 dB (level and
// send kinds) or by a twentieth of the range.
#include <algorithm>
#include <cmath>

#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/sequences/undo_history.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "regions/mixer/mixer_strip_texts.h"

namespace {

constexpr int kZeroMark = 12;

// The parameter's default fraction; 1.0 without a parameter.
double DefaultFractionOf(const Track& track) {
  const auto* parameter = dynamic_cast<const Parameter*>(track.GetParameter());
  if (parameter == nullptr) return 1.0;
  return parameter->GetDefaultFraction(dynamic_cast<const DeviceMap*>(track.FindDeviceMap()));
}

}  // namespace

Rect MixerStrip::ParameterRect() const noexcept {
  const MixerStripRows& rows = panel_.Rows();
  const double zoom = panel_.ZoomFactor();
  const int margin = zoom >= 1.0 ? 5 : zoom >= 0.8 ? 4 : 3;
  const int w = RectRef().width;
  return {margin, rows.faderInnerTop, std::min(w - 2 * margin, panel_.Metrics().valueTextWidth), rows.faderInnerHeight};
}

Rect MixerStrip::LevelParameterRect() const noexcept {
  const MixerScale& scale = panel_.Scale();
  const int h = panel_.Metrics().textHeight;
  const int r = h < 16 ? 7 : h / 2;
  const int zero = scale.markY[kZeroMark];
  Rect rect = ParameterRect();
  rect.y = zero - r;
  rect.height = 2 * r + (scale.top + scale.length - zero);
  return rect;
}

double MixerStrip::ShownParameterValue() const noexcept {
  return dragMode_ == kParameterDrag ? currentValue_ : lastParamValue_;
}

std::int64_t MixerStrip::EditorPosition() const noexcept {
  if (const EditorView* view = panel_.View()) return view->PlayPosition();
  const Track* track = GetTrack();
  const Arrangement* arrangement = track != nullptr ? track->GetArrangement() : nullptr;
  return arrangement != nullptr ? arrangement->playPosition.load() : 0;
}

void MixerStrip::UpdateParameterDisplay(LockToken& token, std::int64_t position) {
  if (!showsParameter_ || !recorderAttached_) return;
  curveRecorder_.Locate(token, position);
  const double value = curveRecorder_.CurrentValue();
  // Without a curve event there the parameter's default shows.
  const bool found = curveRecorder_.CurrentCurveEvent() != nullptr;
  if (value == lastParamValue_ && found == hadParamValue_) return;
  lastParamValue_ = value;
  hadParamValue_ = found;
  InvalidateParameter();
}

void MixerStrip::OnParameterSlot(void* self) {
  auto* strip = static_cast<MixerStrip*>(self);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (strip->GetTrack() != nullptr) strip->UpdateParameterDisplay(hold, strip->EditorPosition());
}

void MixerStripPanel::RefreshParameterDisplays() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  for (const auto& strip : strips_)
    if (strip->ShowsParameter()) strip->UpdateParameterDisplay(hold, view_ != nullptr ? view_->PlayPosition() : 0);
}

void MixerStrip::InvalidateParameter() {
  Invalidate(Inflated(ShownParameterRect(), 4));
  const MixerStripRows& rows = panel_.Rows();
  if (rows.valueRowHeight > 0) Invalidate({0, rows.valueRowTop, RectRef().width, rows.valueRowHeight});
}

void MixerStrip::WriteParameter(LockToken& token, double value) {
  const EditorView* view = panel_.View();
  const bool snap = view != nullptr && view->SnapEnabled();
  const int grid = view != nullptr ? view->Grid() : 0;
  curveRecorder_.Locate(token, EditorPosition());
  curveRecorder_.WriteValue(token, snap, grid, value);
  if (Arrangement* arrangement = GetTrack()->GetArrangement())
    strokeStamp_ = arrangement->History().ChangeCounter();
  InvalidateParameter();
}

void MixerStrip::PressParameter(LockToken& token, const WidgetEvent& event, Track& track) {
  if (!panel_.BeginValueEdit(token, track)) return;
  const EditorView* view = panel_.View();
  const bool snap = view != nullptr && view->SnapEnabled();
  const int grid = view != nullptr ? view->Grid() : 0;
  curveRecorder_.Locate(token, EditorPosition());
  curveRecorder_.BeginStroke(token, snap, grid);
  if ((event.flags & kEventCtrl) != 0) {
    WriteParameter(token, DefaultFractionOf(track));
    panel_.EndValueEdit(token);
    curveRecorder_.EndStroke();
    UpdateParameterDisplay(token, EditorPosition());
    return;
  }
  SetCapture();
  dragMode_ = kParameterDrag;
  grabY_ = event.y;
  pressValue_ = lastParamValue_ >= 0.0 ? lastParamValue_ : DefaultFractionOf(track);
  HoldParameterValue(pressValue_);
  InvalidateParameter();
}

void MixerStrip::HoldParameterValue(double value) {
  currentValue_ = value;
  // The engine plays it while the panel holds the track's value.
  if (Track* track = GetTrack(); track != nullptr && track->valueHoldOwner == &panel_)
    track->heldValue = float(value);
}

void MixerStrip::MoveParameter(LockToken& token, const WidgetEvent& event) {
  const int travel = std::max(ShownParameterRect().height - panel_.Metrics().knobHeight, 1);
  const double value = std::clamp(double(grabY_ - event.y) / travel + pressValue_, 0.0, 1.0);
  if (value == currentValue_) return;
  HoldParameterValue(value);
  WriteParameter(token, value);
}

void MixerStrip::EndParameterDrag(bool cancel) {
  if (dragMode_ != kParameterDrag) return;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    panel_.EndValueEdit(hold);
    Arrangement* arrangement = GetTrack() != nullptr ? GetTrack()->GetArrangement() : nullptr;
    if (!cancel) {
      if (curveRecorder_.IsActive()) WriteParameter(hold, currentValue_);
    } else if (arrangement != nullptr && curveRecorder_.StrokeAction() != nullptr &&
               arrangement->History().ChangeCounter() == strokeStamp_) {
      // Nothing entered the history since the stroke's last value.
      arrangement->History().Undo();
    }
    curveRecorder_.EndStroke();
    dragMode_ = 0;
    UpdateParameterDisplay(hold, EditorPosition());
  }
  ReleaseCapture();
  InvalidateParameter();
}

bool MixerStrip::WheelParameter(const WidgetEvent& event, HoverZone zone) {
  Track* track = GetTrack();
  if (!showsParameter_ || (zone != kFaderZone && zone != kGainTextZone) || track == nullptr) return false;
  const int steps = static_cast<int>(std::lround(event.data2));
  const double value = ShownParameterValue();
  if (steps == 0 || value < 0.0) return true;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  const double next = MixerParameterAfterWheel(value, steps, (event.flags & kEventShift) != 0, parameterIsLevel_);
  if (dragMode_ == kParameterDrag) HoldParameterValue(next);
  WriteParameter(hold, next);
  UpdateParameterDisplay(hold, EditorPosition());
  return true;
}
