#pragma once
// The base of every modal dialog (windows tree): a window without a handle
// of its own until it runs. RunModalDialog puts it on the window manager's
// modal stack, disables the window it is opened over, runs the system's
// modal loop from the dialog resource (or from an empty template that the
// dialog fills itself in OnInitDialog) and gives the focus back afterwards.
// OK and Yes end a dialog only when CanAccept allows it.

#include <cstdint>

#include "gui/windows/window_base.h"

class ModalDialog : public WindowBase {
 public:
  // dialogResourceId 0: the dialog starts from an empty template.
  explicit ModalDialog(int dialogResourceId, WindowClassRecord* cls = nullptr);

  // Gives OnEndDialog its last look, then ends the system's modal loop.
  virtual void EndDialog(int result);
  // The controls are bound; false: the dialog has set the focus itself.
  virtual bool OnInitDialog() { return true; }
  // Asked before OK or Yes ends the dialog; false keeps it open.
  virtual bool CanAccept() { return true; }
  virtual void OnEndDialog(int /*result*/) {}
  // The modal loop; a result of 0 or less (failure too) comes back as 0.
  virtual int RunLoop();

  // WM_INITDIALOG: centred over the owner within the work area, the
  // caption from the application, controls bound, shown; the answer of
  // OnInitDialog.
  bool HandleModalStart(void* hwnd);
  // WM_COMMAND left unhandled by the window: the standard ids end the
  // dialog (OK and Yes only when it can accept); true when it ended.
  bool HandleStandardCommand(std::uintptr_t wParam);

  WindowBase* Owner() const { return owner_; }
  // The window disabled while the dialog runs, and the system owner of the
  // dialog.
  WindowBase* DisabledWindow() const { return disabledWindow_; }
  void* DisabledWindowHandle() const { return disabledWindow_ != nullptr ? disabledWindow_->Hwnd() : nullptr; }

 private:
  friend int RunModalDialog(ModalDialog& dialog, WindowBase* owner);
  WindowBase* owner_ = nullptr;
  WindowBase* disabledWindow_ = nullptr;
};

// Without owner: the focused window, else the main window. Returns what the
// dialog ended with (0: cancelled or failed).
int RunModalDialog(ModalDialog& dialog, WindowBase* owner = nullptr);
