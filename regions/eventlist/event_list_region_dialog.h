#pragma once
// The "Event List Region Properties" dialog (windows tree): the pane's
// height limits, how a position's percentage is shown and the bar's width.

#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

class EventListRegionType;

class EventListRegionPropertiesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1004;
  static constexpr int kBarWidthId = 2329;
  static constexpr int kMaxHeightId = 2330;
  static constexpr int kMinHeightId = 2331;
  static constexpr int kPercentModeId = 2332;

  explicit EventListRegionPropertiesDialog(EventListRegionType& region);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  EventListRegionType& region_;
  EditControl minHeight_;
  EditControl maxHeight_;
  ComboBoxControl percentMode_;
  EditControl barWidth_;
};
