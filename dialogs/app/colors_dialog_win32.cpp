/*
 * Runs a modal dialog over colour and number fields and turns their contents into palette entries
 * and a new colour setup. Load fills the controls and two arrays of colours; a "..." button
 * changes one field and the matching array entry, and Values gathers the arrays and the numbers
 * again. What is applied comes from the arrays, not from the colours the fields show. OK and Apply
 * both use CanAccept, and Apply then loads afresh.
 */
#include "dialogs/app/colors_dialog.h"

#include <windows.h>

#include <utility>

#include "gui/widgets/widget_event.h"
#include "gui/windows/remembered_position.h"

namespace {

RememberedPosition lastColorsDialogPosition;

struct NumberField {
  int id;
  int minimum;
  int maximum;
  int ColorDialogValues::*value;
};
// The order matches numbers_, which is bound, loaded and read by the same index. The member
// pointer lets Load and Values copy each number without naming it.
constexpr NumberField kNumberFields[] = {
    {ColorsDialog::kTrackOpacityId, 0, 100, &ColorDialogValues::trackOpacity},
    {ColorsDialog::kHeaderOpacityId, 0, 100, &ColorDialogValues::headerOpacity},
    {ColorsDialog::kLaneOpacityId, 0, 100, &ColorDialogValues::laneOpacity},
    {ColorsDialog::kGroupLuminanceId, -255, 255, &ColorDialogValues::groupLuminance},
    {ColorsDialog::kParamLuminanceId, -255, 255, &ColorDialogValues::paramLuminance},
};

// Field and "..." button of each gradation end, in the order of the ends.
constexpr int kEndFieldIds[] = {ColorsDialog::kParamLowId, ColorsDialog::kParamHighId, ColorsDialog::kMeterLowId,
                                ColorsDialog::kMeterHighId};
// One index means the same end in both id lists, ends_ and endValues_: 0 and 1 are the parameter's
// low and high, 2 and 3 the meter's.
constexpr int kEndButtonIds[] = {ColorsDialog::kParamLowButtonId, ColorsDialog::kParamHighButtonId,
                                 ColorsDialog::kMeterLowButtonId, ColorsDialog::kMeterHighButtonId};

// A plain colour; the automatic value stays as it is.
ColorValue FieldColor(ColorValue color) { return color == kAutomaticColor ? color : ResolveThemeColor(color); }

}  // namespace

ColorsDialog::ColorsDialog(ColorsDialogServices services) : ModalDialog(kResourceId), services_(std::move(services)) {
  for (int i = 0; i < kColorRowCount; ++i)
    fields_[static_cast<std::size_t>(i)].Bind(*this, kColorRows[static_cast<std::size_t>(i)].fieldId, kControlDisabled);
  for (int i = 0; i < kGradientEnds; ++i) ends_[static_cast<std::size_t>(i)].Bind(*this, kEndFieldIds[i], kControlDisabled);
  paramPreview_.Bind(*this, kParamPreviewId, kControlDisabled);
  meterPreview_.Bind(*this, kMeterPreviewId, kControlDisabled);
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    numbers_[i].Bind(*this, kNumberFields[i].id, kControlNumeric | kControlBuddy);
    numbers_[i].SetRange(kNumberFields[i].minimum, kNumberFields[i].maximum);
  }
}

bool ColorsDialog::OnInitDialog() {
  lastColorsDialogPosition.MoveThere(Hwnd());
  Load();
  return true;
}

void ColorsDialog::Load() {
  // While this is set OnControlEvent drops events, so filling the controls cannot enable Apply.
  loading_ = true;
  // Without a setup a default one is read; the palette rows come from the current palette either
  // way.
  const ColorDialogValues values = ReadColorDialogValues(services_.colors != nullptr ? *services_.colors : ColorSetup());
  for (int i = 0; i < kColorRowCount; ++i) {
    rowValues_[static_cast<std::size_t>(i)] = FieldColor(values.rows[static_cast<std::size_t>(i)]);
    fields_[static_cast<std::size_t>(i)].SetColor(rowValues_[static_cast<std::size_t>(i)]);
  }
  // Kept as stored, while the fields below show them resolved; an end the user does not touch is
  // therefore applied in its stored form.
  endValues_ = {values.paramLow, values.paramHigh, values.meterLow, values.meterHigh};
  for (int i = 0; i < kGradientEnds; ++i)
    ends_[static_cast<std::size_t>(i)].SetColor(FieldColor(endValues_[static_cast<std::size_t>(i)]));
  // The previews take the ends as stored.
  ShowPreviews();
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    numbers_[i].SetRange(kNumberFields[i].minimum, kNumberFields[i].maximum);
    numbers_[i].SetValue(values.*kNumberFields[i].value);
  }
  EnableApply(false);
  loading_ = false;
}

void ColorsDialog::ShowPreviews() {
  paramPreview_.SetColors(endValues_[0], endValues_[1]);
  meterPreview_.SetColors(endValues_[2], endValues_[3]);
}

ColorDialogValues ColorsDialog::Values() const {
  ColorDialogValues values;
  values.rows = rowValues_;
  values.paramLow = endValues_[0];
  values.paramHigh = endValues_[1];
  values.meterLow = endValues_[2];
  values.meterHigh = endValues_[3];
  for (std::size_t i = 0; i < numbers_.size(); ++i)
    values.*kNumberFields[i].value = static_cast<int>(numbers_[i].GetValue());
  return values;
}

// Does the applying itself and does not refuse. The palette is written even when no apply callback
// is set, and before the callback runs.
bool ColorsDialog::CanAccept() {
  const ColorSetup colors = ApplyColorDialogValues(Values());
  if (services_.apply) services_.apply(colors);
  return true;
}

void ColorsDialog::OnEndDialog(int) { lastColorsDialogPosition.Remember(Hwnd()); }

void ColorsDialog::EnableApply(bool enabled) {
  if (HWND apply = static_cast<HWND>(FindControl(kApplyId))) EnableWindow(apply, enabled ? TRUE : FALSE);
}

// Starts from the colour the field shows; true when the user confirmed.
bool ColorsDialog::ChooseInto(OwnerDrawnStatic& field) {
  // The chooser works on a copy, so a cancelled choice leaves the field as it was.
  ColorValue color = field.Color();
  if (!services_.chooseColor || !services_.chooseColor(*this, color)) return false;
  field.SetColor(color);  // resolved by the field
  return true;
}

void ColorsDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  if (loading_) return;
  if (controlId == kApplyId) {
    lastColorsDialogPosition.Remember(Hwnd());
    // Load reads the setup through services_.colors again, so its rows show the new colours only
    // if the apply callback has updated that same object. It also disables Apply until the next
    // change.
    if (CanAccept()) Load();
    return;
  }
  for (int i = 0; i < kColorRowCount; ++i) {
    if (kColorRows[static_cast<std::size_t>(i)].buttonId != controlId) continue;
    OwnerDrawnStatic& field = fields_[static_cast<std::size_t>(i)];
    if (!ChooseInto(field)) return;
    // Read back from the field rather than taken from the chooser, so the array holds the resolved
    // colour.
    rowValues_[static_cast<std::size_t>(i)] = field.Color();
    EnableApply(true);
    return;
  }
  for (int i = 0; i < kGradientEnds; ++i) {
    if (kEndButtonIds[i] != controlId) continue;
    OwnerDrawnStatic& field = ends_[static_cast<std::size_t>(i)];
    if (!ChooseInto(field)) return;
    endValues_[static_cast<std::size_t>(i)] = field.Color();
    ShowPreviews();
    EnableApply(true);
    return;
  }
  // Apply is enabled as soon as editing begins, before the number has changed; the number itself
  // is read later by Values.
  for (const NumberField& number : kNumberFields)
    if (number.id == controlId && event.code == kEventEditBegins) EnableApply(true);
}

int ShowColorsDialog(WindowBase* owner, ColorsDialogServices services) {
  ColorsDialog dialog(std::move(services));
  return RunModalDialog(dialog, owner);
}
