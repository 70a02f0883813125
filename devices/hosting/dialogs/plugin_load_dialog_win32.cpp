#include "devices/hosting/dialogs/plugin_load_dialog.h"

#include <windows.h>

#include "devices/hosting/instances/instance_loader.h"

namespace {

Point lastPosition{PluginLoadDialog::kNotPlaced, PluginLoadDialog::kNotPlaced};

}  // namespace

PluginLoadDialog::PluginLoadDialog(InstanceLoader& loader)
    : WindowBase(nullptr, kResourceId, kWindowTopmost), loader_(loader) {
  progressListener_.SetPriority(0);
  text_.Bind(*this, kTextControlId, 0);
}

PluginLoadDialog::~PluginLoadDialog() {
  progressListener_.Close();
  if (IsShown()) Hide();
}

bool PluginLoadDialog::Show() {
  HWND window = static_cast<HWND>(Hwnd());
  if (lastPosition.x >= kNotPlaced) {
    CenterOnMainWindow();
  } else if (window != nullptr && !IsZoomed(window)) {
    SetWindowPos(window, nullptr, lastPosition.x, lastPosition.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  progressListener_.ConnectTo(loader_.ProgressChanged);
  UpdateText();
  return WindowBase::Show();
}

bool PluginLoadDialog::Hide() {
  if (HWND window = static_cast<HWND>(Hwnd())) {
    RECT frame{};
    if (GetWindowRect(window, &frame)) lastPosition = Point{frame.left, frame.top};
  }
  progressListener_.DisconnectFromAll();
  progressListener_.CancelPending();
  return WindowBase::Hide();
}

void PluginLoadDialog::UpdateText() {
  if (text_.Hwnd() != nullptr) text_.SetText(loader_.ProgressText());
}

Point PluginLoadDialog::LastPosition() { return lastPosition; }

void PluginLoadDialog::ForgetLastPosition() { lastPosition = Point{kNotPlaced, kNotPlaced}; }
