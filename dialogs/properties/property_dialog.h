#pragma once
// The frame every property dialog shares (windows tree): the dialog opens
// where the user last closed one of its class in this run (not over a
// maximised show state), loads its fields under the shared project lock,
// focuses the start field when the opener named one, and on OK writes back
// under the exclusive lock. OK always closes; Cancel, Escape and the close
// box change nothing.

#include "core/project_lock.h"
#include "gui/windows/modal_dialog.h"

class ControlWrapper;
class RememberedPosition;

class PropertyDialog : public ModalDialog {
 public:
  // The position is the one of the member's class.
  PropertyDialog(int resourceId, RememberedPosition& classPosition);

  // The field that gets the focus when the dialog opens; -1: the default.
  int startFocus = -1;

  bool OnInitDialog() override;
  bool CanAccept() final;
  void OnEndDialog(int result) override;

 protected:
  // Fills the controls from the model.
  virtual void Load(LockToken& token) = 0;
  // Applies what the controls hold, one property after the other.
  virtual void Store(LockToken& token) = 0;
  // The field of a start-focus index, or null.
  virtual ControlWrapper* StartField(int /*index*/) { return nullptr; }

 private:
  RememberedPosition& position_;
};
