/*
 * Turns a UserPrompt into a modal message dialog and returns its result.
 */
#include "program/application/project_command_dialogs.h"

#include <windows.h>

#include "app/openprojects/project_services.h"
#include "gui/windows/message_dialog.h"

int RunUserPrompt(const UserPrompt& prompt, WindowBase* owner) {
  MessageDialog dialog;
  dialog.SetTitle(prompt.caption);
  dialog.SetText(prompt.text);
  // The button whose id equals defaultButton or cancelButton gets that role; one button can have
  // both.
  for (int id : prompt.buttons) dialog.AddButton(id, id == prompt.defaultButton, id == prompt.cancelButton);
  dialog.SetWarningIcon();
  return RunModalDialog(dialog, owner);
}
