#pragma once
// The "Toolbar Region Properties" dialog (windows tree): the toolbar's
// elements in order beside every catalogue row; selected catalogue rows
// are inserted at the current layout row, layout rows removed or moved,
// and the toolbar's fixed height set. Apply and OK store the layout and
// the height; what Apply stored stays after Cancel.

#include "gui/controls/control_wrapper.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"
#include "regions/toolbar/toolbar_catalogue_list.h"
#include "regions/toolbar/toolbar_layout_rows.h"

class ToolbarRegionPropertiesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1008;
  static constexpr int kInsertId = 2811;
  static constexpr int kMoveDownId = 2812;
  static constexpr int kMoveUpId = 2813;
  static constexpr int kHeightId = 2814;
  static constexpr int kRemoveId = 2815;
  static constexpr int kElementsId = 2816;
  static constexpr int kLayoutId = 2817;
  static constexpr int kApplyId = 2086;
  static constexpr int kMaxHeight = 128;

  explicit ToolbarRegionPropertiesDialog(ToolbarRegionType& toolbar);

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;

  const ToolbarCatalogueList& Layout() const { return layout_; }
  const ToolbarCatalogueList& Elements() const { return elements_; }

 private:
  ToolbarLayoutRows ReadLayout() const;
  void ShowLayout(const ToolbarLayoutRows& rows);
  void Apply();

  ToolbarRegionType& toolbar_;
  ControlWrapper apply_{kControlPushButton, 0, 0};
  ToolbarCatalogueList layout_{0, 0};
  ToolbarCatalogueList elements_{0, 0};
  EditControl height_;
};
