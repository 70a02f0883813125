/*
 * Edits one parameter through two working copies, workingKind_ and range_; the other properties
 * stay in their controls until Store. Load fills the copies and the controls. A new kind or a
 * finished range edit changes a copy, and UpdateControlStates or UpdateRanges then brings the
 * controls in line with it. UpdateControlStates ends in UpdateRanges, so a new kind's limits take
 * hold in the same step. The parameter itself is written only in Store.
 */
#include "dialogs/properties/parameter_properties_dialog.h"

#include <windows.h>

#include "dialogs/properties/property_fields.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/parameter.h"

namespace {

// The property's width takes the low bits of the typed number.
std::uint8_t Byte(std::int32_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace

// parameter_ refers to the edited object until the destructor resets it. Load and Store reach it
// through EditedParameter and do nothing when that gives null.
ParameterPropertiesDialog::ParameterPropertiesDialog(Parameter& parameter) : PropertyDialog(kResourceId, position) {
  parameter_.Set(&parameter);
  name_.Bind(*this, kNameId, 0);
  kind_.Bind(*this, kKindId, 0);
  BindNumberField(*this, note_, kNoteId, 0, 127);
  BindNumberField(*this, controller_, kControllerId, 0, 127);
  BindNumberField(*this, pluginNumber_, kPluginNumberId, 0, 16777215);
  // The number and range fields hold what is typed; the kind limits the
  // range instead.
  for (auto [field, id] : {std::pair{&numberMsb_, kNumberMsbId}, {&numberLsb_, kNumberLsbId}, {&from_, kFromId},
                           {&to_, kToId}, {&default_, kDefaultId}, {&zeroOffset_, kZeroOffsetId}})
    field->Bind(*this, id, kControlNumeric);
  noteForLsb_.Bind(*this, kNoteForLsbId, 0);
  dataMsbOnly_.Bind(*this, kDataMsbOnlyId, 0);
  recordAsCurve_.Bind(*this, kRecordAsCurveId, 0);
  sysEx_.Bind(*this, kSysExId, 0);
}

ParameterPropertiesDialog::~ParameterPropertiesDialog() { parameter_.Reset(); }

Parameter* ParameterPropertiesDialog::EditedParameter() const { return static_cast<Parameter*>(parameter_.Get()); }

// Each number the dialog takes from a field comes through here, so the comparison in UpdateRanges
// and the values given to the setters use the same whole number.
std::int32_t ParameterPropertiesDialog::Typed(const EditControl& field) const {
  return TruncatedToInt32(field.GetValue());
}

void ParameterPropertiesDialog::Load(LockToken& /*token*/) {
  const Parameter* parameter = EditedParameter();
  if (parameter == nullptr) return;
  WriteNameField(name_, parameter->GetName());
  workingKind_ = parameter->GetKind();
  // Cleared first, so that loading again does not add the rows twice.
  kind_.Clear();
  for (const ParameterKindChoice& choice : ParameterKindChoices()) kind_.AddItem(choice.name);
  kind_.Select(ParameterKindRowOf(workingKind_));
  WriteIntegerField(note_, parameter->GetNoteNumber());
  WriteIntegerField(controller_, parameter->GetControllerNumber());
  WriteIntegerField(pluginNumber_, parameter->GetPluginParameterIndex());
  WriteIntegerField(numberMsb_, parameter->GetNumberMsb());
  WriteIntegerField(numberLsb_, parameter->GetNumberLsb());
  noteForLsb_.SetChecked(parameter->UsesNoteForLsb());
  dataMsbOnly_.SetChecked(parameter->IsDataMsbOnly());
  // Has to be set before UpdateControlStates, which passes range_ through the kind's limits; a
  // stored range outside them is shown limited at once.
  range_ = {parameter->GetFrom(), parameter->GetTo(), parameter->GetDefault(), parameter->GetZeroOffset()};
  WriteIntegerField(from_, range_.from);
  WriteIntegerField(to_, range_.to);
  WriteIntegerField(default_, range_.defaultValue);
  WriteIntegerField(zeroOffset_, range_.zeroOffset);
  recordAsCurve_.SetChecked(parameter->RecordsAsCurve());
  WriteNameField(sysEx_, parameter->GetSysExTemplate());
  UpdateControlStates();
}

// noteForLsb_ is an input here as well as a control to enable, which is why its own event leads
// back to this method.
void ParameterPropertiesDialog::UpdateControlStates() {
  const ParameterControlStates s = ParameterControlStatesOf(workingKind_, noteForLsb_.IsChecked(), range_);
  note_.SetEnabled(s.note);
  controller_.SetEnabled(s.controller);
  pluginNumber_.SetEnabled(s.pluginNumber);
  numberMsb_.SetEnabled(s.numberMsb);
  noteForLsb_.SetEnabled(s.numberMsb);
  dataMsbOnly_.SetEnabled(s.numberMsb);
  numberLsb_.SetEnabled(s.numberLsb);
  for (EditControl* field : {&from_, &to_, &default_, &zeroOffset_}) field->SetEnabled(s.range);
  sysEx_.SetEnabled(s.sysEx);
  UpdateRanges();
}

void ParameterPropertiesDialog::UpdateRanges() {
  range_ = LimitedParameterRange(workingKind_, range_);
  // A field is rewritten only when its number differs, so text that already stands for the value
  // stays as typed. The test for empty text fills a blank field even if it reads as the same
  // number.
  for (auto [field, value] : {std::pair{&from_, range_.from}, {&to_, range_.to}, {&default_, range_.defaultValue},
                              {&zeroOffset_, range_.zeroOffset}})
    if (Typed(*field) != value || field->GetText().empty()) WriteIntegerField(*field, value);
  // The states are worked out again because the limits above may have changed range_ since
  // UpdateControlStates asked for them.
  recordAsCurve_.SetEnabled(ParameterControlStatesOf(workingKind_, noteForLsb_.IsChecked(), range_).recordAsCurve);
}

void ParameterPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  switch (controlId) {
    case kKindId:
      // The working kind must change first, since both the control states and the range limits are
      // derived from it.
      workingKind_ = ParameterKindOfRow(kind_.GetSelection());
      UpdateControlStates();
      return;
    case kNoteForLsbId: UpdateControlStates(); return;
    default: break;
  }
  // The range waits for the end of an edit; otherwise typing 100 would be limited and rewritten at
  // 1 and at 10.
  if (event.code != kEventEditEnded) return;
  switch (controlId) {
    // A changed end goes through a helper that may move the other end too; the default and the
    // offset are taken as typed and left to the limits in UpdateRanges.
    case kFromId: range_ = WithRangeFrom(range_, Typed(from_)); break;
    case kToId: range_ = WithRangeTo(range_, Typed(to_)); break;
    case kDefaultId: range_.defaultValue = Typed(default_); break;
    case kZeroOffsetId: range_.zeroOffset = Typed(zeroOffset_); break;
    default: return;
  }
  UpdateRanges();
}

void ParameterPropertiesDialog::Store(LockToken& token) {
  Parameter* parameter = EditedParameter();
  if (parameter == nullptr) return;
  parameter->SetName(token, name_.GetText());
  parameter->SetKind(token, workingKind_);
  parameter->SetNoteNumber(token, Byte(Typed(note_)));
  parameter->SetControllerNumber(token, Byte(Typed(controller_)));
  parameter->SetPluginParameterIndex(token, Typed(pluginNumber_));
  // These two fields were bound without limits, so Byte decides what is stored: a typed 300
  // becomes 300 - 256 = 44.
  parameter->SetNumberMsb(token, Byte(Typed(numberMsb_)));
  parameter->SetNumberLsb(token, Byte(Typed(numberLsb_)));
  const bool noteForLsb = noteForLsb_.IsChecked();
  const bool dataMsbOnly = dataMsbOnly_.IsChecked();
  // StoreRpnFlags takes no lock token, and the modified mark and the Changed signal are given
  // here, only when one of the two flags really differs.
  if (noteForLsb != parameter->UsesNoteForLsb() || dataMsbOnly != parameter->IsDataMsbOnly()) {
    parameter->StoreRpnFlags(noteForLsb, dataMsbOnly);
    parameter->MarkModified(token, true);
    parameter->Changed.Emit();
  }
  // The range is read from the fields and not from range_, so what they hold at this moment is
  // what the parameter gets.
  parameter->SetRange(token, Typed(from_), Typed(to_), Typed(default_), Typed(zeroOffset_));
  parameter->SetRecordAsCurve(token, recordAsCurve_.IsChecked());
  parameter->SetSysExTemplate(token, sysEx_.GetText());
}
