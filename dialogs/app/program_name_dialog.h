#pragma once
// The "Edit Program Name" dialog (windows tree): the current program name
// of a track's plug-in instance in one field; OK renames the program and
// its program preset. Where the user left it is remembered for the run.

#include "core/refs/object_ref.h"
#include "dialogs/app/program_name_edit.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

class ProgramNameDialog final : public ModalDialog {
 public:
  static constexpr int kResourceId = 1054;
  static constexpr int kNameId = 2328;

  ProgramNameDialog(Track& track, InstanceFinder find);
  ~ProgramNameDialog() override;

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnEndDialog(int result) override;

  EditControl& NameField() { return name_; }
  static Point LastPosition();
  static void ForgetLastPosition();

 private:
  Track* CurrentTrack() const;

  EditControl name_;
  ObjectRef track_;
  InstanceFinder find_;
};
