/*
 * Fills the dialog from the descriptor through TimeRulerChoiceOf when it opens, and writes the
 * controls back through StoreTimeRulerChoice when it is accepted. Nothing here touches the
 * descriptor in between. Each check box shares its index with kSwitchIds and choice.switches, so
 * those orders must stay in step.
 */
#include "regions/ruler/time_ruler_region_dialog.h"

#include <memory>

#include "editor/view/region_properties_dialogs.h"
#include "regions/ruler/time_ruler_regions.h"

TimeRulerRegionPropertiesDialog::TimeRulerRegionPropertiesDialog(TimeRulerRegionType& region)
    : ModalDialog(kResourceId), region_(region) {
  height_.Bind(*this, kHeightId, kControlNumeric | kControlBuddy);
  height_.SetRange(0, kTimeRulerHeightMax);
  for (std::size_t i = 0; i < TimeRulerRegionType::kSwitchCount; ++i) switches_[i].Bind(*this, kSwitchIds[i], 0);
}

bool TimeRulerRegionPropertiesDialog::OnInitDialog() {
  const TimeRulerChoice choice = TimeRulerChoiceOf(region_);
  height_.SetValue(choice.height);
  for (std::size_t i = 0; i < TimeRulerRegionType::kSwitchCount; ++i) switches_[i].SetChecked(choice.switches[i]);
  return true;
}

bool TimeRulerRegionPropertiesDialog::CanAccept() {
  TimeRulerChoice choice;
  choice.height = static_cast<int>(height_.GetValue());
  for (std::size_t i = 0; i < TimeRulerRegionType::kSwitchCount; ++i) choice.switches[i] = switches_[i].IsChecked();
  StoreTimeRulerChoice(region_, choice);
  return true;
}

void RegisterTimeRulerRegionDialog() {
  // The downcast is unchecked: it relies on the kind kTimeRuler being used only with
  // TimeRulerRegionType descriptors.
  RegisterRegionPropertiesDialog(RegionKind::kTimeRuler, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    return std::make_unique<TimeRulerRegionPropertiesDialog>(static_cast<TimeRulerRegionType&>(descriptor));
  });
}
