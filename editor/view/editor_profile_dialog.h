#pragma once
// The "Editor Profile Properties" dialog (windows tree): a profile's name
// and its regions in order. Inserting, copying, deleting and moving a
// region and a region's own properties change the profile at once (the
// editors showing it rebuild); the name waits for OK. The dialog opens
// where the last one was closed in this run.

#include <functional>

#include "dialogs/properties/class_position.h"
#include "editor/profiles/editor_profile.h"
#include "gui/controls/edit_control.h"
#include "gui/controls/list_box_control.h"
#include "gui/windows/modal_dialog.h"

class EditorProfilePropertiesDialog : public ModalDialog, public ClassPosition<EditorProfilePropertiesDialog> {
 public:
  static constexpr int kResourceId = 1011;
  static constexpr int kNameId = 2614;
  static constexpr int kRegionListId = 2611;
  static constexpr int kInsertId = 2610;
  static constexpr int kCopyId = 2608;
  static constexpr int kDeleteId = 2609;
  static constexpr int kPropertiesId = 2615;
  static constexpr int kMoveUpId = 2613;
  static constexpr int kMoveDownId = 2612;
  // The insert menu's ids: this plus the kind's type id.
  static constexpr int kFirstInsertCommand = 33456;

  explicit EditorProfilePropertiesDialog(EditorProfile& profile);

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnEndDialog(int result) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;

  const ListBoxControl& RegionList() const { return list_; }

  // The insert menu under the button (client rectangle); the chosen id or 0.
  std::function<int(const Rect& button)> chooseNewRegion;
  // A region's properties dialog over this one; true when accepted (false
  // too for a kind without a dialog).
  std::function<bool(RegionType& region)> editRegion;

 private:
  void FillList(int select);
  int SelectedRow() const { return list_.GetSelection(); }
  int ShowInsertMenu(const Rect& button);
  bool RunRegionDialog(RegionType& region);
  void InsertNew();
  void EditSelected();

  EditorProfile& profile_;
  EditControl name_;
  ListBoxControl list_;
};
