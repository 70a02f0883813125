/*
 * Keeps two lines of text in step with a wait check and ends the dialog once the check is done.
 * OnInitDialog starts the check before connecting to the heartbeat, since each tick is measured
 * from the time Start noted.
 */
#include "dialogs/app/exit_dialog.h"

#include <windows.h>

ExitDialog::ExitDialog(ExitWaitState state, Signal* tick)
    : ModalDialog(kResourceId), check_(std::move(state)), tickSource_(tick) {
  first_.Bind(*this, kFirstLineId, 0);
  second_.Bind(*this, kSecondLineId, 0);
  tick_.SetPriority(0);
}

ExitDialog::~ExitDialog() { tick_.Close(); }

bool ExitDialog::OnInitDialog() {
  ended_ = false;
  check_.Start();
  UpdateTexts();
  if (tickSource_ != nullptr) tick_.ConnectTo(*tickSource_);
  OnTick();
  return true;
}

void ExitDialog::OnTick() {
  if (ended_ || Hwnd() == nullptr) return;
  const ExitWaitCheck::Look look = check_.Tick();
  if (look == ExitWaitCheck::Look::kTooSoon) return;
  if (look == ExitWaitCheck::Look::kChanged) UpdateTexts();
  if (check_.Done()) EndDialog(IDCANCEL);
}

void ExitDialog::OnEndDialog(int /*result*/) {
  // From here on a tick returns at once, so a late one cannot end the dialog again.
  ended_ = true;
  tick_.DisconnectFromAll();
  tick_.CancelPending();
}

void ExitDialog::UpdateTexts() {
  const ExitWaitLines lines = check_.Texts();
  first_.SetText(lines.first);
  second_.SetText(lines.second);
}
