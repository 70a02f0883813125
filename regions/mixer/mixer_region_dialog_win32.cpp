/*
 * Shows a mixer region's settings in a dialog and writes them back from CanAccept. The constructor
 * fills the lists and binds the controls to their resource ids, OnInitDialog reads the region into
 * a MixerRegionChoice and displays it, and CanAccept gathers a new choice from the controls and
 * stores it. The dialog holds a reference to the region, which must outlive it.
 */
#include "regions/mixer/mixer_region_dialog.h"

#include <windows.h>

#include <memory>

#include "editor/view/region_properties_dialogs.h"
#include "regions/mixer/mixer_region_choice.h"
#include "regions/mixer/mixer_regions.h"

namespace {

// The control-type list shows no item for a type it does not hold, which
// the combo box wrapper (always one item selected) cannot say.
void SelectItemOrNone(ComboBoxControl& combo, int item) {
  // An item of -1 goes past the wrapper to the native combo box, where index -1 clears the
  // selection. Without a window the request is dropped.
  if (item >= 0) combo.Select(item);
  else if (combo.Hwnd() != nullptr) SendMessageW(static_cast<HWND>(combo.Hwnd()), CB_SETCURSEL, WPARAM(-1), 0);
}

int SelectedItemOrNone(const ComboBoxControl& combo) {
  // With no window to ask, -1 makes the store keep the region's control type.
  if (combo.Hwnd() == nullptr) return -1;
  return static_cast<int>(SendMessageW(static_cast<HWND>(combo.Hwnd()), CB_GETCURSEL, 0, 0));  // CB_ERR is -1
}

}  // namespace

MixerRegionPropertiesDialog::MixerRegionPropertiesDialog(MixerRegionType& region)
    : ModalDialog(kResourceId), region_(region) {
  // The pairs hold pointers, so the loop binds the members themselves and not copies of them.
  for (auto [edit, id] : {std::pair{&minHeight_, kMinHeightId}, std::pair{&maxHeight_, kMaxHeightId},
                          std::pair{&minMeterHeight_, kMinMeterHeightId}}) {
    edit->Bind(*this, id, kControlNumeric);
    edit->SetRange(0, kMixerNumberLimit);
  }
  for (auto [combo, id] : {std::pair{&masterDock_, kMasterDockId}, std::pair{&busDock_, kBusDockId}}) {
    // The item order is the numeric order of the dock modes, because the choice casts between the
    // two directly.
    for (const wchar_t* item : {L"No docking", L"Dock at left side", L"Dock at right side"}) combo->AddItem(item);
    combo->Bind(*this, id, 0);
  }
  for (const wchar_t* item :
       {L"Show controls in effect chain", L"Show value in separate field", L"Show value on knob"})
    faderMode_.AddItem(item);
  faderMode_.Bind(*this, kFaderModeId, 0);
  // The order must match kControlItems in mixer_region_choice.cpp, as only the item number passes
  // between them.
  for (const wchar_t* item : {L"Dial", L"Slider with value popup", L"Slider with value on knob"})
    controlType_.AddItem(item);
  controlType_.Bind(*this, kControlTypeId, 0);
  titleBar_.Bind(*this, kTitleBarId, 0);
  scrollbarAlways_.Bind(*this, kScrollbarAlwaysId, 0);
  focusFrame_.Bind(*this, kFocusFrameId, 0);
}

bool MixerRegionPropertiesDialog::OnInitDialog() {
  const MixerRegionChoice choice = MixerRegionChoiceOf(region_);
  minHeight_.SetValue(choice.minHeight);
  maxHeight_.SetValue(choice.maxHeight);
  minMeterHeight_.SetValue(choice.minMeterHeight);
  masterDock_.Select(choice.masterDock);
  busDock_.Select(choice.busDock);
  faderMode_.Select(choice.faderMode);
  SelectItemOrNone(controlType_, choice.controlItem);
  titleBar_.SetChecked(choice.titleBar);
  scrollbarAlways_.SetChecked(choice.scrollbarAlways);
  focusFrame_.SetChecked(choice.focusFrame);
  return true;
}

// Does the storing itself and returns true whatever the controls hold.
bool MixerRegionPropertiesDialog::CanAccept() {
  MixerRegionChoice choice;
  choice.minHeight = static_cast<int>(minHeight_.GetValue());
  choice.maxHeight = static_cast<int>(maxHeight_.GetValue());
  choice.minMeterHeight = static_cast<int>(minMeterHeight_.GetValue());
  choice.masterDock = masterDock_.GetSelection();
  choice.busDock = busDock_.GetSelection();
  choice.faderMode = faderMode_.GetSelection();
  choice.controlItem = SelectedItemOrNone(controlType_);
  choice.titleBar = titleBar_.IsChecked();
  choice.scrollbarAlways = scrollbarAlways_.IsChecked();
  choice.focusFrame = focusFrame_.IsChecked();
  StoreMixerRegionChoice(region_, choice);
  return true;
}

void RegisterMixerRegionDialog() {
  RegisterRegionPropertiesDialog(RegionKind::kMixer, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    // The cast is unchecked and relies on descriptors of the mixer kind being MixerRegionType
    // objects.
    return std::make_unique<MixerRegionPropertiesDialog>(static_cast<MixerRegionType&>(descriptor));
  });
}
