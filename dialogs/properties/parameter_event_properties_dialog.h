#pragma once
// Parameter Event Properties (windows tree): the mapping, preset and
// parameter a parameter event belongs to, shown read-only, and its value,
// typed (less the parameter's zero offset) or set with the knob: a drag
// (Shift: fine), Ctrl-click for the default, a right click during a drag
// to go back. An event of a sequence changes as "Edit parameter event";
// a new event (no sequence) gets the value written into it.

#include "core/refs/object_ref.h"
#include "dialogs/properties/event_edit_target.h"
#include "dialogs/properties/parameter_event_values.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/property_dialog.h"
#include "gui/controls/edit_control.h"
#include "gui/knobs/control_image.h"

class Parameter;
class Sequence;
struct ParamEvent;

class ParameterEventPropertiesDialog : public PropertyDialog, public ClassPosition<ParameterEventPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1038;
  static constexpr int kDeviceMapId = 2592;
  static constexpr int kPresetId = 2595;
  static constexpr int kParameterId = 2593;
  static constexpr int kKnobAreaId = 2590;
  static constexpr int kValueId = 2597;

  // Under the project lock; sequence null for a new event.
  ParameterEventPropertiesDialog(Sequence* sequence, ParamEvent& event);
  ~ParameterEventPropertiesDialog() override;

  void OnControlEvent(int controlId, WidgetEvent& event) override;
  void PaintBackground(Painter& painter, const Rect& rect) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCancelMode() override;

  std::int32_t WorkingValue() const { return value_; }
  const ControlImage& Knob() const { return knob_; }

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override { return index == 0 ? &field_ : nullptr; }

 private:
  Parameter* EventParameter() const;
  void ReadValue();
  void SetValue(std::int32_t value);
  void RedrawKnob();
  void EndDrag();

  EventEditTarget target_;
  ParamEvent& event_;
  ObjectRef parameter_;
  ParameterFieldRange range_;
  std::int32_t value_;
  EditControl deviceMap_;
  EditControl preset_;
  EditControl parameterName_;
  EditControl field_;
  ControlImage knob_;
  Rect knobArea_;
  bool dragging_ = false;
};
