// Messages for the user from every thread: the queue, its showing pass on
// the GUI thread's idle step, and the reactions that turn failures of the
// ReWire engine and of hosted plug-ins into messages.

#include <windows.h>

#include "program/application/application.h"
#include "devices/rewire/rewire_host.h"
#include "program/application/failed_plugins_message.h"
#include "devices/hosting/instances/instance_library.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/window_manager.h"

namespace {

// While a modal dialog runs, a reaction waits for the last one to close.
bool DeferWhileModal(SignalCallback& reaction) {
  WindowManager* manager = CurrentWindowManager();
  if (manager == nullptr) return false;
  if (manager->IsModal()) {
    reaction.ConnectTo(manager->modalDialogsClosed);
    return true;
  }
  reaction.DisconnectFrom(manager->modalDialogsClosed);
  return false;
}

}  // namespace

void Application::QueueMessage(std::wstring_view text, bool error) { messages_.Queue(text, error); }

void Application::ShowQueuedMessages() {
  messages_.ShowAll([](const MessageQueueEntry& entry) {
    MessageDialog dialog;
    dialog.SetText(entry.text);
    dialog.AddButton(IDOK, true, true);
    dialog.SetSystemIcon(entry.error ? IDI_ERROR : IDI_WARNING);
    RunModalDialog(dialog);
  });
}

void Application::ReportReWireError() {
  if (DeferWhileModal(reWireErrorReaction_)) return;
  if (!reWireHost_) return;
  std::wstring text;
  if (reWireHost_->GetErrorText(text)) QueueMessage(text, true);
}

void Application::ReportFailedPlugins() {
  if (DeferWhileModal(failedPluginsReaction_)) return;
  if (!instanceLibrary_) return;
  std::wstring list;
  std::int32_t count = 0;
  instanceLibrary_->ListFailedInstances(list, count);
  QueueMessage(FailedPluginsMessage(list, count), true);
}
