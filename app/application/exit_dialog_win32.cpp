#include "app/application/exit_dialog.h"

#include "core/platform/clock.h"

std::wstring ExitWaitText(bool reWireMayClose, bool loaderBusy) {
  if (!reWireMayClose) return L"Waiting for the ReWire system to close.\n\nPlease close all ReWire device windows.";
  if (loaderBusy) return L"Waiting for plugins to close.";
  return {};
}

ExitDialog::ExitDialog(ExitWaitState state, Signal* tick) : state_(std::move(state)) {
  SetText(ExitWaitText(!state_.reWireMayClose || state_.reWireMayClose(), state_.loaderBusy && state_.loaderBusy()));
  lastCheck_ = MillisecondTime();
  if (tick != nullptr) tick_.ConnectTo(*tick);
}

ExitDialog::~ExitDialog() { tick_.Close(); }

bool ExitDialog::MustWait() const {
  return !ExitWaitText(!state_.reWireMayClose || state_.reWireMayClose(), state_.loaderBusy && state_.loaderBusy())
              .empty();
}

void ExitDialog::OnTick() {
  const std::uint32_t now = MillisecondTime();
  if (now - lastCheck_ < kCheckIntervalMs) return;
  lastCheck_ = now;
  if (!MustWait() && Hwnd() != nullptr) EndDialog(1);
}
