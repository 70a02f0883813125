/*
 * Runs the parameter event dialog around one working value, value_, that the number field and the
 * knob both show. Load fills the fields and sets up the knob; typing comes in through ReadValue,
 * and knob actions go out through SetValue. The event itself changes only in Store: directly for a
 * new event, otherwise through an undoable action on the sequence. The event pointer may go stale
 * while the dialog is open, so Load and Store ask target_ before they use it.
 */
#include "dialogs/properties/parameter_event_properties_dialog.h"

#include <cmath>
#include <memory>
#include <string>

#include "actions/properties/event_property_actions.h"
#include "dialogs/properties/property_fields.h"
#include "dialogs/properties/startup_colors.h"
#include "gui/painter/painter.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"

namespace {

constexpr ColorValue kDialogFace = ThemeColorRef(16);

// The track that plays the event's device: the event's own, or the host
// of the effect chain it lies in.
const Track* TrackWith(const Track* track, bool (*has)(const Track&)) {
  // The nearest track wins: the event's own is tested before its hosts.
  for (; track != nullptr; track = track->GetChainHost())
    if (has(*track)) return track;
  return nullptr;
}

std::wstring NameOf(const DatabaseObject* object) { return object != nullptr ? object->GetName() : std::wstring(); }

}  // namespace

// Takes the value and the parameter from the event now, under the caller's lock. The mouse, paint
// and typing handlers then work from these copies and never touch the event.
ParameterEventPropertiesDialog::ParameterEventPropertiesDialog(Sequence* sequence, ParamEvent& event)
    : PropertyDialog(kResourceId, position), target_(sequence), event_(event), value_(event.value) {
  deviceMap_.Bind(*this, kDeviceMapId, kControlDisabled);
  preset_.Bind(*this, kPresetId, kControlDisabled);
  parameterName_.Bind(*this, kParameterId, kControlDisabled);
  field_.Bind(*this, kValueId, kControlNumeric | kControlBuddy);
  knob_.color = kDialogFace;
  knob_.step = 1;
  parameter_.Set(event.GetParameter());
}

ParameterEventPropertiesDialog::~ParameterEventPropertiesDialog() { parameter_.Reset(); }

Parameter* ParameterEventPropertiesDialog::EventParameter() const {
  return static_cast<Parameter*>(static_cast<DatabaseObject*>(parameter_.Get()));
}

void ParameterEventPropertiesDialog::Load(LockToken& /*token*/) {
  // A stale dialog trusts the event no more: the fields stay empty.
  if (!target_.IsNewEvent() && target_.Current() == nullptr) return;
  const auto* track = static_cast<const Track*>(event_.track);
  const Track* mapped = TrackWith(track, [](const Track& t) { return t.GetDeviceMap() != nullptr; });
  // Stops at the first track with either a mapping or a preset. A mapped track without a preset
  // therefore leaves the field empty, rather than showing a preset from further up the chain.
  const Track* withPreset =
      TrackWith(track, [](const Track& t) { return t.GetDeviceMap() != nullptr || t.GetPreset() != nullptr; });
  WriteFieldText(deviceMap_, mapped != nullptr ? NameOf(mapped->GetDeviceMap()) : std::wstring());
  WriteFieldText(preset_, withPreset != nullptr ? NameOf(withPreset->GetPreset()) : std::wstring());
  const Parameter* parameter = EventParameter();
  // Without a parameter there is no range to show, so the value field and the knob stay unset.
  if (parameter == nullptr) return;
  WriteFieldText(parameterName_, parameter->GetName());
  range_ = {parameter->GetFrom(), parameter->GetTo(), parameter->GetZeroOffset()};
  field_.SetRange(range_.Shown(range_.Low()), range_.Shown(range_.High()));
  field_.SetValue(range_.Shown(value_));
  GetControlPosition(kKnobAreaId, knobArea_);
  // Centred in its area with a margin of 5 pixels: a height of 40 gives a radius of 15.
  knob_.SetSize({knobArea_.x + knobArea_.width / 2, knobArea_.y + knobArea_.height / 2}, knobArea_.height / 2 - 5);
  knob_.SetRange(*parameter, value_);
  knob_.origin = range_.Origin();
}

void ParameterEventPropertiesDialog::ReadValue() {
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  // The field shows numbers shifted by range_, so they are converted back; without a parameter
  // range_ was never filled and the number is taken as it is.
  value_ = EventParameter() != nullptr ? range_.Stored(field_.GetValue()) : static_cast<std::int32_t>(field_.GetValue());
}

// Takes a stored value, not a shown one. Callers redraw the knob themselves.
void ParameterEventPropertiesDialog::SetValue(std::int32_t value) {
  value_ = value;
  field_.SetValue(range_.Shown(value));
}

void ParameterEventPropertiesDialog::RedrawKnob() { Invalidate(knobArea_); }

void ParameterEventPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& /*event*/) {
  if (controlId != kValueId) return;
  ReadValue();
  RedrawKnob();
}

void ParameterEventPropertiesDialog::PaintBackground(Painter& painter, const Rect& rect) {
  painter.FillSolidRect(rect, ResolveThemeColor(kDialogFace), rect);
  Rect area = knobArea_;
  // IntersectRect cuts area down to the part being repainted, so the knob is skipped when the
  // paint misses it.
  if (EventParameter() == nullptr || !IntersectRect(area, rect)) return;
  knob_.DrawFrame(painter, value_, area, StartupColors());  // the knob's arc
}

bool ParameterEventPropertiesDialog::OnLeftDown(WidgetEvent& event) {
  const double dx = event.x - knob_.center.x, dy = event.y - knob_.center.y;
  const Parameter* parameter = EventParameter();
  // The hit test is a circle, so a press in the corners of the knob's area is left unhandled.
  if (parameter == nullptr || std::sqrt(dx * dx + dy * dy) > knob_.radius) return false;
  if ((event.flags & kKeyCtrl) != 0) {
    // Sets the value at once and starts no drag, so the mouse is not captured.
    SetValue(parameter->GetDefault());
    RedrawKnob();
    return true;
  }
  // Starts the drag from the number now in the field.
  ReadValue();
  knob_.directDrag = (event.flags & kKeyShift) != 0;
  knob_.BeginDrag({event.x, event.y}, value_);
  dragging_ = true;
  CaptureSystemMouse();
  return true;
}

bool ParameterEventPropertiesDialog::OnMouseMove(WidgetEvent& event) {
  if (!dragging_) return false;
  SetValue(knob_.ValueFromDrag({event.x, event.y}));
  RedrawKnob();
  return true;
}

// Left release and right click both end a drag here, so the flag and the mouse capture are dropped
// together.
void ParameterEventPropertiesDialog::EndDrag() {
  dragging_ = false;
  ReleaseSystemMouse();
}

bool ParameterEventPropertiesDialog::OnLeftUp(WidgetEvent& /*event*/) {
  if (!dragging_) return false;
  EndDrag();
  return true;
}

bool ParameterEventPropertiesDialog::OnRightDown(WidgetEvent& /*event*/) {
  if (!dragging_) return false;
  // Goes back to the value the drag began with.
  SetValue(knob_.valueAtPress);
  RedrawKnob();
  EndDrag();
  return true;
}

// Keeps the value reached so far, unlike a right click.
void ParameterEventPropertiesDialog::OnCancelMode() { dragging_ = false; }

void ParameterEventPropertiesDialog::Store(LockToken& token) {
  // Reads the field once more, so the number stored is the one the user sees.
  ReadValue();
  if (target_.IsNewEvent()) {
    event_.value = value_;
    return;
  }
  Sequence* sequence = target_.Current();
  // The null test must come first: event_ may be freed when Current is null. An unchanged value
  // records no undo step.
  if (sequence == nullptr || event_.value == value_) return;
  auto action = std::make_unique<EditParameterEventAction>(&event_);
  // The cast keeps the bits, so -1 travels as 4294967295.
  action->SetNewValue(static_cast<std::uint32_t>(value_));
  sequence->PerformAction(token, std::move(action));
}
