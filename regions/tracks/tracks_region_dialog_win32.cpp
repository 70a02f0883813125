/*
 * Ties the dialog's controls to a region descriptor. The constructor binds the controls and fills
 * the lists, OnInitDialog shows the descriptor's values, and CanAccept reads the controls back and
 * stores them. Values travel both ways through a TracksRegionChoice, so the descriptor stays as it
 * was until CanAccept runs. The registration at the end supplies the factory that makes the dialog
 * for a Tracks region.
 */
#include "regions/tracks/tracks_region_dialog.h"

#include <memory>

#include "editor/profiles/region_height_limits.h"
#include "editor/view/region_properties_dialogs.h"
#include "regions/tracks/tracks_regions.h"

TracksRegionPropertiesDialog::TracksRegionPropertiesDialog(TracksRegionType& region)
    : ModalDialog(kResourceId), region_(region) {
  for (auto [edit, id] : {std::pair{&minHeight_, kMinHeightId}, std::pair{&maxHeight_, kMaxHeightId}}) {
    edit->Bind(*this, id, kControlNumeric);
    edit->SetRange(0, kRegionHeightLimit);
  }
  trackSpace_.Bind(*this, kTrackSpaceId, kControlNumeric);
  trackSpace_.SetRange(kTrackSpaceMin, kTrackSpaceMax);
  // An item's place in the list is the number stored for it, so new items belong at the end, and
  // the clamp in StoreTracksRegionChoice must grow with them.
  for (const wchar_t* item :
       {L"Hide controls", L"Dial", L"Slider", L"Slider with value popup", L"Slider with value on knob"})
    controlType_.AddItem(item);
  controlType_.Bind(*this, kControlTypeId, 0);
  for (const wchar_t* item : {L"Hide meters", L"Horizontal", L"Vertical"}) meterMode_.AddItem(item);
  meterMode_.Bind(*this, kMeterModeId, 0);
  for (std::size_t i = 0; i < kTracksSwitchCount; ++i) switches_[i].Bind(*this, kSwitchIds[i], 0);
}

bool TracksRegionPropertiesDialog::OnInitDialog() {
  const TracksRegionChoice choice = TracksRegionChoiceOf(region_);
  minHeight_.SetValue(choice.minHeight);
  maxHeight_.SetValue(choice.maxHeight);
  trackSpace_.SetValue(choice.trackSpace);
  controlType_.Select(choice.controlType);
  meterMode_.Select(choice.meterMode);
  for (std::size_t i = 0; i < kTracksSwitchCount; ++i) switches_[i].SetChecked(choice.switches[i]);
  return true;
}

// Refuses nothing: numbers out of range are corrected while they are stored, so the result is true
// in every case.
bool TracksRegionPropertiesDialog::CanAccept() {
  TracksRegionChoice choice;
  choice.minHeight = static_cast<int>(minHeight_.GetValue());
  choice.maxHeight = static_cast<int>(maxHeight_.GetValue());
  choice.trackSpace = static_cast<int>(trackSpace_.GetValue());
  choice.controlType = controlType_.GetSelection();
  choice.meterMode = meterMode_.GetSelection();
  for (std::size_t i = 0; i < kTracksSwitchCount; ++i) choice.switches[i] = switches_[i].IsChecked();
  StoreTracksRegionChoice(region_, choice);
  return true;
}

void RegisterTracksRegionDialog() {
  RegisterRegionPropertiesDialog(RegionKind::kTracks, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    // The cast is unchecked and relies on the registration for kTracks. The dialog keeps a
    // reference, so the descriptor must outlive it.
    return std::make_unique<TracksRegionPropertiesDialog>(static_cast<TracksRegionType&>(descriptor));
  });
}
