#pragma once
// The "Editor Profiles" dialog (windows tree): the program's editor
// profiles in order, each shown with its editor kind. Every button changes
// the list at once (open editors follow); OK only closes the dialog, which
// opens where the last one was closed in this run.

#include <functional>

#include "app/setup/editor_profile_list.h"
#include "dialogs/properties/class_position.h"
#include "gui/controls/list_box_control.h"
#include "gui/windows/modal_dialog.h"

class EditorProfilesDialog : public ModalDialog, public ClassPosition<EditorProfilesDialog> {
 public:
  static constexpr int kResourceId = 1035;
  static constexpr int kListId = 2573;
  static constexpr int kInsertId = 2572;
  static constexpr int kCopyId = 2570;
  static constexpr int kDeleteId = 2571;
  static constexpr int kPropertiesId = 2576;
  static constexpr int kMoveUpId = 2575;
  static constexpr int kMoveDownId = 2574;

  explicit EditorProfilesDialog(EditorProfileList& profiles);

  bool OnInitDialog() override;
  void OnEndDialog(int result) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;

  const ListBoxControl& List() const { return list_; }

  // A profile's properties dialog over this one.
  std::function<void(EditorProfile& profile)> editProfile;

 private:
  void FillList(int select);

  EditorProfileList& profiles_;
  ListBoxControl list_;
};
