/*
 * Asks a yes or no question in a modal dialog, whose two buttons carry the answer values that the
 * caller compares.
 */
#include <windows.h>

#include "editor/tracks/bus_return_tracks.h"
#include "gui/windows/message_dialog.h"

int AskBusReturnQuestion(const std::wstring& caption, const std::wstring& text) {
  MessageDialog dialog;
  dialog.SetTitle(caption);
  dialog.SetText(text);
  dialog.AddButton(kBusReturnYes, true, false);
  dialog.AddButton(kBusReturnNo, false, true);
  dialog.SetSystemIcon(IDI_QUESTION);
  return RunModalDialog(dialog);
}
