/*
 * Shows the loader's progress text during a pass and carries the window position over to the next.
 * Show connects before it reads the text, so a change in between is not missed.
 */
#include "devices/hosting/dialogs/plugin_load_dialog.h"

#include "gui/windows/remembered_position.h"
#include "devices/hosting/instances/instance_loader.h"

namespace {

// Kept outside the dialog so that it outlives each one.
RememberedPosition lastPosition;

}  // namespace

PluginLoadDialog::PluginLoadDialog(InstanceLoader& loader)
    : WindowBase(nullptr, kResourceId, kWindowTopmost), loader_(loader) {
  progressListener_.SetPriority(0);
  text_.Bind(*this, kTextControlId, 0);
}

PluginLoadDialog::~PluginLoadDialog() {
  progressListener_.Close();
  // Covers a dialog deleted while shown: Hide still records its position.
  if (IsShown()) Hide();
}

bool PluginLoadDialog::Show() {
  if (lastPosition.IsPlaced())
    lastPosition.MoveThere(Hwnd());
  else
    CenterOnMainWindow();
  progressListener_.ConnectTo(loader_.ProgressChanged);
  UpdateText();
  return WindowBase::Show();
}

bool PluginLoadDialog::Hide() {
  lastPosition.Remember(Hwnd());
  progressListener_.DisconnectFromAll();
  progressListener_.CancelPending();
  return WindowBase::Hide();
}

void PluginLoadDialog::UpdateText() {
  if (text_.Hwnd() != nullptr) text_.SetText(loader_.ProgressText());
}

Point PluginLoadDialog::LastPosition() { return lastPosition.Position(); }

void PluginLoadDialog::ForgetLastPosition() { lastPosition.Forget(); }
