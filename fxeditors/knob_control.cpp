/*
 * Turns mouse input on one strip into edits of one plug-in parameter. A left press notes the
 * current value and opens the edit bracket, moves write the dial position back as a fraction of
 * its span, and each way of ending a drag comes down to OnCaptureLost, which closes the bracket.
 * The instance is looked up again under the shared project lock for each access and may be null,
 * in which case the input is swallowed without effect.
 */
#include "fxeditors/knob_control.h"

#include "core/project_lock.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "devices/hosting/hosted_device.h"
#include "gui/widgets/widget_event.h"

KnobControl::KnobControl() {
  dial_.color = EffectEditor::kDefaultBackground;
  dial_.step = 1;
}

void KnobControl::Setup(EffectEditor* owner, std::int32_t parameter, std::wstring label, float defaultValue,
                        std::int32_t origin) {
  owner_ = owner;
  parameter_ = parameter;
  label_ = std::move(label);
  defaultValue_ = defaultValue;
  dial_.minimum = 0;
  dial_.maximum = kDialMaximum;
  // Both ends count as positions, so 0..10000 makes 10001 of them.
  dial_.range = kDialMaximum + 1;
  dial_.origin = origin;
  dial_.step = 100;
}

void KnobControl::PlaceDial() {
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  // A 200 by 20 control gives the point {188, 10} and the size 9, which keeps the dial inside the
  // square at the right end.
  dial_.SetSize({w - h / 2 - 2, h / 2}, h / 2 - 1);
}

HostedDevice* KnobControl::Instance() const { return owner_ != nullptr ? owner_->Instance() : nullptr; }

void KnobControl::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  InvalidateAll();
}

void KnobControl::SetDimmed(bool on) {
  if (dimmed_ == on) return;
  dimmed_ = on;
  InvalidateAll();
}

void KnobControl::ResetToDefault() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance != nullptr && instance->GetParameter(parameter_) != defaultValue_)
    instance->SetParameter(parameter_, defaultValue_);
}

bool KnobControl::OnLeftDown(WidgetEvent& event) {
  // Tested before showKnob, so the default can be restored even where no dial is drawn.
  if ((event.flags & kEventCtrl) != 0) {
    ResetToDefault();
    return true;
  }
  if (!showKnob) return true;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance == nullptr) return true;
  pressValue_ = instance->GetParameter(parameter_);
  dragging_ = true;
  dial_.directDrag = (event.flags & kEventShift) != 0;
  // The dial works in whole steps, 0.5 becoming 5000, while pressValue_ keeps the exact value for
  // the right press to restore.
  dial_.BeginDrag({event.x, event.y}, static_cast<std::int32_t>(pressValue_ * static_cast<float>(dial_.maximum)));
  SetCapture();
  instance->BeginParameterEdit(parameter_);
  SetActive(true);
  return true;
}

bool KnobControl::OnMouseMove(WidgetEvent& event) {
  if (!dragging_) return false;
  const std::int32_t v = dial_.ValueFromDrag({event.x, event.y});
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (HostedDevice* instance = Instance())
    instance->SetParameter(parameter_, static_cast<float>(v - dial_.minimum) /
                                           static_cast<float>(dial_.maximum - dial_.minimum));
  return true;
}

bool KnobControl::OnLeftUp(WidgetEvent& /*event*/) {
  EndDrag();
  return true;
}

void KnobControl::EndDrag() {
  if (!dragging_) return;
  // Without the capture no loss would be reported, so the handler is called directly to close the
  // bracket.
  if (Captured() == this)
    ReleaseCapture();
  else
    OnCaptureLost();
}

void KnobControl::OnCaptureLost() {
  if (!dragging_) return;
  // Cleared first, so a repeated call returns early and the bracket is closed once per drag.
  dragging_ = false;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance()) instance->EndParameterEdit(parameter_);
  }
  SetActive(false);
}

bool KnobControl::OnRightDown(WidgetEvent& /*event*/) {
  if (!dragging_) return true;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // Written before EndDrag, so that the restored value still falls inside the open edit bracket.
    if (HostedDevice* instance = Instance()) instance->SetParameter(parameter_, pressValue_);
  }
  EndDrag();
  DiscardPendingClicks();
  return true;
}
