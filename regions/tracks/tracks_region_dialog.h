#pragma once
// The "Tracks Region Properties" dialog (windows tree): the pane's height
// limits, the space between tracks, the header's controls and meters, and
// what the headers and the timeline show.

#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"
#include "regions/tracks/tracks_region_choice.h"

class TracksRegionPropertiesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1002;
  static constexpr int kMinHeightId = 2859;
  static constexpr int kMaxHeightId = 2857;
  static constexpr int kTrackSpaceId = 2869;
  static constexpr int kControlTypeId = 2856;
  static constexpr int kMeterModeId = 2858;
  // The check boxes in the order of the choice's switches.
  static constexpr int kSwitchIds[kTracksSwitchCount] = {2861, 2868, 2865, 2860, 2862, 2864, 2866, 2863, 2867};

  explicit TracksRegionPropertiesDialog(TracksRegionType& region);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  TracksRegionType& region_;
  EditControl minHeight_;
  EditControl maxHeight_;
  EditControl trackSpace_;
  ComboBoxControl controlType_;
  ComboBoxControl meterMode_;
  CheckBoxControl switches_[kTracksSwitchCount];
};
