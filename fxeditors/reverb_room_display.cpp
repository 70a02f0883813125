/*
 * Turns mouse presses in the room plan into parameter edits and keeps the pixel geometry that
 * painting and hit testing share. A drag runs from OnLeftDown through StartDrag, which opens the
 * edit brackets and captures the mouse, to Apply on each move. Button release, right press and
 * lost capture all lead to OnCaptureLost, which closes the brackets and resets the drag. The mouse
 * handlers take the shared project lock themselves, while UpdateGeometry, StartDrag and Apply rely
 * on their caller's.
 */
#include "fxeditors/reverb_room_display.h"

#include "core/project_lock.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "devices/hosting/hosted_device.h"
#include "fxeditors/effect_editor_services.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/widgets/widget_event.h"

HostedDevice* ReverbRoomDisplay::Instance() const { return owner_.Instance(); }

void ReverbRoomDisplay::OnResized() {
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t text = MeasureWrappedTextIn(services.smallFont, L"999.99 m", 0).width;
  // Sized by a sample with three digits before the point, which is enough for the longest room
  // ComputeRoomMeasures gives, 447.21 m.
  column_ = {0, 0, text + 2 * services.Spacing(), RectRef().height};
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  UpdateGeometry();
}

void ReverbRoomDisplay::UpdateGeometry() {
  HostedDevice* instance = Instance();
  // Without a plug-in the last geometry stays in place.
  if (instance == nullptr) return;
  room_ = ComputeRoomMeasures(instance->GetParameter(0), instance->GetParameter(1), instance->GetParameter(2),
                              instance->GetParameter(3));
  plan_ = LayOutRoomPlan(room_, RectRef().width, RectRef().height, column_.Right(), TheEffectEditorServices().Spacing());
  for (std::int32_t m = kSource1; m <= kMic; ++m)
    markers_[m] = RoomMarkerPoint(plan_.plan, instance->GetParameter(2 * m + 4), instance->GetParameter(2 * m + 5));
  // A negative x marks the second source as hidden for a mono input; painting and hit testing both
  // skip such a marker.
  if (instance->InputCount() == 1) markers_[kSource2] = {-1, -1};
  directionEnd_ = MicDirectionEnd(plan_.plan, markers_[kMic], instance->GetParameter(kAngleParameter));
  InvalidateAll();
}

void ReverbRoomDisplay::StartDrag(HostedDevice& instance, std::int32_t marker, Point point) {
  highlighted_ = marker;
  // The caller must set angleDrag_ or markerDrag_ first, since the choice of parameters depends on
  // it.
  if (angleDrag_) {
    grab_ = point;
    dragX_ = kAngleParameter;
    dragY_ = -1;
    pressX_ = instance.GetParameter(dragX_);
    instance.BeginParameterEdit(dragX_);
  } else {
    // Keeps the distance from the marker's centre so that it doesn't jump: grabbed at 104 with the
    // centre at 102, a move to 110 puts it at 108.
    grab_ = {point.x - markers_[marker].x, point.y - markers_[marker].y};
    dragX_ = 2 * marker + 4;
    dragY_ = 2 * marker + 5;
    pressX_ = instance.GetParameter(dragX_);
    pressY_ = instance.GetParameter(dragY_);
    instance.BeginParameterEdit(dragX_);
    instance.BeginParameterEdit(dragY_);
  }
  SetCapture();
  InvalidateAll();
  DragChanged.Emit();
}

bool ReverbRoomDisplay::OnLeftDown(WidgetEvent& event) {
  const Point point{event.x, event.y};
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance == nullptr || plan_.plan.width <= 0 || IsDragging()) return true;
  // Alt is tested before the markers, so such a press turns the microphone even on top of one, and
  // does so at once, not on the first move.
  if ((event.flags & kEventAlt) != 0) {
    angleDrag_ = true;
    StartDrag(*instance, kMic, point);
    Apply(*instance, point);
    return true;
  }
  for (std::int32_t m = kSource1; m <= kMic; ++m) {
    const Point p = markers_[m];
    if (p.x < 0) continue;
    if (point.x >= p.x - 4 && point.x < p.x + 5 && point.y >= p.y - 4 && point.y < p.y + 5) {
      markerDrag_ = true;
      StartDrag(*instance, m, point);
      break;
    }
  }
  return true;
}

void ReverbRoomDisplay::Apply(HostedDevice& instance, Point point) {
  if (angleDrag_) {
    instance.SetParameter(kAngleParameter, MicAngleTowards(markers_[kMic], point));
    return;
  }
  const auto values = RoomMarkerValues(plan_.plan, {point.x - grab_.x, point.y - grab_.y});
  instance.SetParameter(dragX_, values[0]);
  instance.SetParameter(dragY_, values[1]);
}

bool ReverbRoomDisplay::OnMouseMove(WidgetEvent& event) {
  if (!IsDragging()) return false;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (HostedDevice* instance = Instance()) Apply(*instance, {event.x, event.y});
  return true;
}

bool ReverbRoomDisplay::OnLeftUp(WidgetEvent& /*event*/) {
  if (!IsDragging()) return true;
  // Without the capture, no loss would be reported, so the drag is ended directly.
  if (Captured() == this)
    ReleaseCapture();
  else
    OnCaptureLost();
  return true;
}

void ReverbRoomDisplay::OnCaptureLost() {
  if (!IsDragging()) return;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance()) {
      // The brackets are closed before dragX_ and dragY_ are reset below; an angle drag opened
      // only the first.
      instance->EndParameterEdit(dragX_);
      if (markerDrag_) instance->EndParameterEdit(dragY_);
    }
  }
  markerDrag_ = false;
  angleDrag_ = false;
  dragX_ = -1;
  dragY_ = -1;
  InvalidateAll();
  DragChanged.Emit();
}

bool ReverbRoomDisplay::OnRightDown(WidgetEvent& event) {
  if (!IsDragging()) return true;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance()) {
      // The values from the press are written back while the edit brackets are still open;
      // OnLeftUp then closes them.
      instance->SetParameter(dragX_, pressX_);
      if (markerDrag_) instance->SetParameter(dragY_, pressY_);
    }
  }
  OnLeftUp(event);
  CurrentScrollInput().ForgetRightPressWindow();
  return true;
}
