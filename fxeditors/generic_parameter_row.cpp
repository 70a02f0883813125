/*
 * Translates mouse gestures on a row into edits of one plug-in parameter. The dial counts in whole
 * steps while the plug-in takes a fraction of the range, so SetDialRange converts one way and
 * OnMouseMove the other. OnLeftDown stores the parameter's index and value, captures the mouse and
 * opens an edit; OnCaptureLost is the one place that closes it, however the drag ends. The
 * instance is looked up anew in each step of a drag, as it may be null by then.
 */
#include "fxeditors/generic_parameter_row.h"

#include <algorithm>
#include <cmath>

#include "core/project_lock.h"
#include "devices/hosting/hosted_device.h"
#include "fxeditors/effect_editor_services.h"
#include "fxeditors/generic_effect_editor.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/own_effect_parameters.h"
#include "model/devices/parameter.h"

namespace {

constexpr std::int32_t kContinuousMaximum = 10000;

// With fewer than two steps there is nothing to count, so the dial uses its own fine scale of 0 to
// 10000.
bool IsContinuous(const Parameter& parameter) { return parameter.GetCount() < 2; }

}  // namespace

GenericParameterRow::GenericParameterRow(GenericEffectEditor& editor, DatabaseObject& object) : editor_(editor) {
  object_.Set(&object);
  dial_.color = EffectEditor::kDefaultBackground;
  dial_.step = 1;
}

GenericParameterRow::~GenericParameterRow() { object_.Reset(); }

DatabaseObject* GenericParameterRow::Object() const { return static_cast<DatabaseObject*>(object_.Get()); }

// Null also marks a row as having nothing to edit: a folder, a parameter not of the plug-in, or an
// object that is gone.
Parameter* GenericParameterRow::ShownParameter() const {
  DatabaseObject* object = Object();
  if (object == nullptr || object->GetType() != ObjectType::Parameter) return nullptr;
  auto* parameter = static_cast<Parameter*>(object);
  return parameter->IsPluginParameter() ? parameter : nullptr;
}

HostedDevice* GenericParameterRow::Instance() const { return editor_.Instance(); }

std::int32_t GenericParameterRow::PluginId() const {
  HostedDevice* instance = Instance();
  return instance != nullptr ? instance->GetUniqueId() : 0;
}

void GenericParameterRow::PlaceDial() {
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t rowHeight = services.RowHeight();
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  if (compact) {
    // With a row height of 20 the compact row is 30 high and b is 6, which puts the dial at y 22,
    // the middle of the lower line where the value stands.
    const std::int32_t b = (rowHeight - rowHeight / 4) / 2 - 1;
    dial_.SetSize({w - b - 3, h - b - 2}, b);
  } else {
    dial_.SetSize({w - services.Spacing() - rowHeight / 2 + 1, h / 2}, rowHeight / 2 - 1);
  }
}

// Sets the range that both painting and dragging rely on and returns the value as a dial step, so
// it must run before BeginDrag or DrawFrame. A continuous value of 0.5 becomes step 5000.
std::int32_t GenericParameterRow::SetDialRange(const Parameter& parameter, float value) {
  if (IsContinuous(parameter)) {
    dial_.minimum = 0;
    dial_.maximum = kContinuousMaximum;
    dial_.range = kContinuousMaximum + 1;
    const double origin = GetParameterOrigin(PluginId(), parameter.GetPluginParameterIndex()) * kContinuousMaximum;
    dial_.origin = std::clamp(static_cast<std::int32_t>(origin), 0, kContinuousMaximum);
    return std::clamp(static_cast<std::int32_t>(std::lround(value * kContinuousMaximum)), 0, kContinuousMaximum);
  }
  // The fraction is scaled by the span and then shifted by the start: from -12 to 12, a value of
  // 0.75 gives 18 - 12 = 6.
  const std::int64_t from = parameter.GetFrom();
  const std::int64_t to = parameter.GetTo();
  // Rounded, so that a value set from a step comes back as that step.
  const std::int32_t v = static_cast<std::int32_t>(std::llround(static_cast<double>(value) * double(to - from))) +
                         static_cast<std::int32_t>(from);
  const std::int32_t clamped = dial_.SetRange(parameter, v);
  dial_.origin = std::clamp(parameter.GetZeroOffset(), dial_.minimum, dial_.maximum);
  return clamped;
}

bool GenericParameterRow::OnLeftDown(WidgetEvent& event) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const Parameter* parameter = ShownParameter();
  HostedDevice* instance = Instance();
  // A header lets the press through to others, while a parameter without an instance consumes it
  // and starts no drag.
  if (parameter == nullptr) return false;
  if (instance == nullptr) return true;
  parameterIndex_ = parameter->GetPluginParameterIndex();
  pressValue_ = instance->GetParameter(parameterIndex_);
  if ((event.flags & kEventCtrl) != 0) {
    const float standard = GetParameterDefault(instance->GetUniqueId(), parameterIndex_);
    // The reset is a single change made without opening an edit, and is skipped when the value is
    // already the default.
    if (standard != pressValue_) instance->SetParameter(parameterIndex_, standard);
    return true;
  }
  PlaceDial();
  dragging_ = true;
  const std::int32_t atPress = SetDialRange(*parameter, pressValue_);
  // On the continuous scale a step of 100 is a hundredth of the range; stepped parameters move by
  // single steps.
  dial_.step = IsContinuous(*parameter) ? 100 : 1;
  dial_.directDrag = (event.flags & kEventShift) != 0;
  dial_.BeginDrag({event.x, event.y}, atPress);
  SetCapture();
  instance->BeginParameterEdit(parameterIndex_);
  InvalidateAll();
  return true;
}

bool GenericParameterRow::OnMouseMove(WidgetEvent& event) {
  if (!dragging_) return false;
  const std::int32_t v = dial_.ValueFromDrag({event.x, event.y});
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (HostedDevice* instance = Instance())
    instance->SetParameter(parameterIndex_, static_cast<float>(v - dial_.minimum) /
                                                static_cast<float>(std::max(dial_.maximum - dial_.minimum, 1)));
  return true;
}

bool GenericParameterRow::OnLeftUp(WidgetEvent& /*event*/) {
  if (dragging_) {
    // When the row no longer has the capture, there is none to release, so the end of the drag is
    // run directly.
    if (Captured() == this)
      ReleaseCapture();
    else
      OnCaptureLost();
  }
  return !IsHeader();
}

void GenericParameterRow::OnCaptureLost() {
  if (!dragging_) return;
  // Cleared before anything else, so a second call returns early and the edit is ended only once.
  dragging_ = false;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance()) instance->EndParameterEdit(parameterIndex_);
  }
  InvalidateAll();
}

bool GenericParameterRow::OnRightDown(WidgetEvent& event) {
  if (!dragging_) return !IsHeader();
  {
    // A right press cancels the drag: the value from the press is restored while the edit is still
    // open, and OnLeftUp then ends it. The lock is released first because OnCaptureLost takes it
    // again.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance()) instance->SetParameter(parameterIndex_, pressValue_);
  }
  OnLeftUp(event);
  CurrentScrollInput().ForgetRightPressWindow();
  return true;
}
