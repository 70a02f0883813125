#pragma once
// The "Exit Tarvik" dialog (windows tree): shown while closing waits for the
// ReWire system and the plug-ins. Its two lines say what is waited for; it
// looks again on the application's heartbeat, at most every 500 ms, and
// ends itself (with IDCANCEL) once nothing is left to wait for. It has no
// buttons; Escape ends it as any dialog.

#include "core/signals/signal.h"
#include "dialogs/app/exit_wait_check.h"
#include "gui/controls/static_text_control.h"
#include "gui/windows/modal_dialog.h"

class ExitDialog final : public ModalDialog {
 public:
  static constexpr int kResourceId = 1063;
  static constexpr int kFirstLineId = 2084;
  static constexpr int kSecondLineId = 2085;

  // The tick is the application's heartbeat (null: none).
  ExitDialog(ExitWaitState state, Signal* tick);
  ~ExitDialog() override;

  bool OnInitDialog() override;
  void OnEndDialog(int result) override;

  const ExitWaitCheck& Check() const { return check_; }
  const StaticTextControl& FirstLine() const { return first_; }
  const StaticTextControl& SecondLine() const { return second_; }

 private:
  static void OnTickThunk(void* self) { static_cast<ExitDialog*>(self)->OnTick(); }
  void OnTick();
  void UpdateTexts();

  StaticTextControl first_;
  StaticTextControl second_;
  ExitWaitCheck check_;
  Signal* tickSource_;
  bool ended_ = false;
  SignalCallback tick_{this, &OnTickThunk};
};
