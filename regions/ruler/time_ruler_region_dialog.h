#pragma once
// The "Timeline Ruler Region Properties" dialog (windows tree): the ruler's
// height and what it shows and does.

#include "gui/controls/check_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"
#include "regions/ruler/time_ruler_choice.h"

class TimeRulerRegionPropertiesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1006;
  static constexpr int kHeightId = 2691;
  // The check boxes in the order of the descriptor's switches.
  static constexpr int kSwitchIds[TimeRulerRegionType::kSwitchCount] = {2695, 2692, 2693, 2697, 2696,
                                                                        2694, 2690, 2699, 2698};

  explicit TimeRulerRegionPropertiesDialog(TimeRulerRegionType& region);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  TimeRulerRegionType& region_;
  EditControl height_;
  CheckBoxControl switches_[TimeRulerRegionType::kSwitchCount];
};
