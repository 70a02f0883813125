#pragma once
// The "Space Region Properties" and "Scrollbar Region Properties" dialogs
// (windows tree): they show a descriptor's settings and store the user's
// answer into it on OK.

#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

class ScrollbarRegionType;
class SpaceRegionType;

class SpaceRegionPropertiesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1001;
  static constexpr int kDragId = 2730;
  static constexpr int kFillId = 2731;
  static constexpr int kHeightId = 2732;

  explicit SpaceRegionPropertiesDialog(SpaceRegionType& region);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  SpaceRegionType& region_;
  EditControl height_;
  ComboBoxControl fill_;
  CheckBoxControl drag_;
};

class ScrollbarRegionPropertiesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1052;
  static constexpr int kZoomFullId = 2635;
  static constexpr int kZoomSelectionId = 2636;
  static constexpr int kZoomSliderId = 2637;

  explicit ScrollbarRegionPropertiesDialog(ScrollbarRegionType& region);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  ScrollbarRegionType& region_;
  CheckBoxControl zoomFull_;
  CheckBoxControl zoomSelection_;
  CheckBoxControl zoomSlider_;
};
