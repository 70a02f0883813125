#pragma once
// The "Mixer Region Properties" dialog (windows tree): the pane's height
// limits and smallest meter height, the docks of the master chain and the
// bus returns, the fader mode, the pan control and three display switches.

#include "editor/profiles/mixer_region_type.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

class MixerRegionPropertiesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1030;
  static constexpr int kMinHeightId = 2394;
  static constexpr int kMaxHeightId = 2393;
  static constexpr int kMinMeterHeightId = 2395;
  static constexpr int kMasterDockId = 2390;
  static constexpr int kBusDockId = 2389;
  static constexpr int kFaderModeId = 2391;
  static constexpr int kControlTypeId = 2388;
  static constexpr int kTitleBarId = 2398;
  static constexpr int kScrollbarAlwaysId = 2397;
  static constexpr int kFocusFrameId = 2392;

  explicit MixerRegionPropertiesDialog(MixerRegionType& region);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  MixerRegionType& region_;
  EditControl minHeight_;
  EditControl maxHeight_;
  EditControl minMeterHeight_;
  ComboBoxControl masterDock_;
  ComboBoxControl busDock_;
  ComboBoxControl faderMode_;
  ComboBoxControl controlType_;
  CheckBoxControl titleBar_;
  CheckBoxControl scrollbarAlways_;
  CheckBoxControl focusFrame_;
};
