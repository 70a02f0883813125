// The question before a plug-in's many parameters all go into the rack.
#include <windows.h>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "editor/trackmenu/track_menu.h"
#include "gui/windows/message_dialog.h"

// Asks modally and returns true only if the dialog ends with the Yes button; any other result
// counts as no.
bool ConfirmAllRackParameters(int count) {
  MessageDialog dialog;
  dialog.SetTitle(L"Add All Rack Editor Parameters");
  // The text names the number twice, so count is passed once for each placeholder.
  dialog.SetText(fmt::format(L"This plugin has {} parameters. Adding them all will take up a lot of space in the "
                             L"rack.\n\nAre you sure you want to add all {} parameters?",
                             count, count));
  dialog.AddButton(IDYES, true, false, L"&Yes");
  dialog.AddButton(IDNO, false, true, L"&No");
  dialog.SetSystemIcon(IDI_QUESTION);
  return RunModalDialog(dialog) == IDYES;
}
