/*
 * Fills a message dialog for each of the two start-up situations and runs it modally, so both
 * functions block until the user answers.
 */
#include "program/application/first_run_dialog.h"

#include <windows.h>

#include "gui/windows/message_dialog.h"

bool AskToCreateDocumentsFolder() {
  MessageDialog dialog;
  dialog.SetTitle(kFirstRunCaption);
  dialog.SetText(kFirstRunText);
  dialog.AddButton(kCreateFolderButton, true, false, kCreateFolderLabel);
  dialog.AddButton(kExitButton, false, true, kExitLabel);
  dialog.SetSystemIcon(IDI_INFORMATION);
  // Anything but the create button, whatever way the dialog was closed, counts as leaving.
  return RunModalDialog(dialog) == kCreateFolderButton;
}

void ReportNoDocumentsFolder() {
  MessageDialog dialog;
  dialog.SetText(kNoDocumentsFolderText);
  dialog.AddButton(IDOK, true, true);
  dialog.SetSystemIcon(IDI_ERROR);
  RunModalDialog(dialog);
}
