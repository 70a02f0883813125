#pragma once
// The "Format Region Properties" dialog (windows tree): the pane's fixed
// height and whether it shows markers or tempo events.

#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

class FormatRegionType;

class FormatRegionPropertiesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1005;
  static constexpr int kHeightId = 2353;
  static constexpr int kShowId = 2354;

  explicit FormatRegionPropertiesDialog(FormatRegionType& region);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  FormatRegionType& region_;
  EditControl height_;
  ComboBoxControl show_;
};
