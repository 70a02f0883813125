#include "app/application/project_command_dialogs.h"

#include <windows.h>

#include "app/openprojects/project_services.h"
#include "app/setup/folder_settings.h"
#include "core/files/path_utils.h"
#include "gui/windows/common_file_dialog.h"
#include "gui/windows/message_dialog.h"

int RunUserPrompt(const UserPrompt& prompt, WindowBase* owner) {
  MessageDialog dialog;
  dialog.SetTitle(prompt.caption);
  dialog.SetText(prompt.text);
  for (int id : prompt.buttons) dialog.AddButton(id, id == prompt.defaultButton, id == prompt.cancelButton);
  dialog.SetWarningIcon();
  return RunModalDialog(dialog, owner);
}

std::wstring ChooseProjectFileToOpen(FolderSettings& folders, WindowClassRecord* dialogType, WindowBase* owner) {
  CommonFileDialog dialog(dialogType);
  dialog.title = L"Open Project";
  dialog.directory = folders.Path(FolderPath::kProjectBrowse);
  dialog.defaultExtension = L"tvk";
  dialog.SetFilters({L"Tarvik Project (*.tvk)", L"*.tvk", L"All Files (*.*)", L"*.*"}, 1);
  if (RunModalDialog(dialog, owner) != 1 || dialog.results.empty() || dialog.results.front().empty()) return {};
  folders.SetProjectBrowsePath(dialog.directory);
  return JoinPath(dialog.directory, dialog.results.front());
}
