#pragma once
// Parameter Properties (windows tree): a parameter's name, kind, MIDI
// numbers (note, controller, plug-in parameter, RPN/NRPN number), value
// range and SysEx template. The fields a kind does not use are disabled;
// the range follows the kind's limits while the dialog is open, a new
// "from" above "to" pulls "to" along and the other way round, and OK writes
// everything back through the parameter's setters.

#include "core/refs/object_ref.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/parameter_choices.h"
#include "dialogs/properties/property_dialog.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"

class Parameter;

class ParameterPropertiesDialog : public PropertyDialog, public ClassPosition<ParameterPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1021;
  static constexpr int kNameId = 2437;
  static constexpr int kKindId = 2438;
  static constexpr int kNoteId = 2444;
  static constexpr int kControllerId = 2435;
  static constexpr int kPluginNumberId = 2439;
  static constexpr int kNumberMsbId = 2442;
  static constexpr int kNumberLsbId = 2441;
  static constexpr int kNoteForLsbId = 2443;
  static constexpr int kDataMsbOnlyId = 2440;
  static constexpr int kFromId = 2448;
  static constexpr int kToId = 2447;
  static constexpr int kDefaultId = 2446;
  static constexpr int kZeroOffsetId = 2449;
  static constexpr int kRecordAsCurveId = 2436;
  static constexpr int kSysExId = 2445;

  explicit ParameterPropertiesDialog(Parameter& parameter);
  ~ParameterPropertiesDialog() override;

  void OnControlEvent(int controlId, WidgetEvent& event) override;

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override { return index == 0 ? &name_ : nullptr; }

 private:
  Parameter* EditedParameter() const;
  void UpdateControlStates();
  void UpdateRanges();
  std::int32_t Typed(const EditControl& field) const;

  ObjectRef parameter_;
  EditControl name_;
  ComboBoxControl kind_;
  EditControl note_;
  EditControl controller_;
  EditControl pluginNumber_;
  EditControl numberMsb_;
  EditControl numberLsb_;
  CheckBoxControl noteForLsb_;
  CheckBoxControl dataMsbOnly_;
  EditControl from_;
  EditControl to_;
  EditControl default_;
  EditControl zeroOffset_;
  CheckBoxControl recordAsCurve_;
  EditControl sysEx_;
  std::uint8_t workingKind_ = 0;
  ParameterRange range_;
};
