/*
 * Asks for consent to load an unscanned plug-in, and tells beforehand whether this thread is free
 * to show such a question.
 */
#include "program/application/plugin_load_question.h"

#include <windows.h>

#include "gui/windows/message_dialog.h"
#include "gui/windows/window_manager.h"

bool AskToLoadUnscannedPlugin(const std::wstring& path) {
  MessageDialog dialog;
  dialog.SetTitle(L"Load Plugin");
  dialog.SetText(L"This project uses the plugin file\n\n" + path +
                 L"\n\nwhich the plugin scan did not find. A plugin runs with all the rights of Tarvik.\n\nDo you "
                 L"want to load it?");
  dialog.AddButton(IDYES, false, false);
  dialog.AddButton(IDNO, true, true);
  dialog.SetWarningIcon();
  // Only an explicit Yes loads the file; every other result counts as No.
  return RunModalDialog(dialog) == IDYES;
}

bool MayAskAboutPluginNow() {
  GUITHREADINFO thread{};
  // GetGUIThreadInfo fails unless the size is set. On failure the menu and move test is skipped
  // and the window checks decide.
  thread.cbSize = sizeof(thread);
  if (GetGUIThreadInfo(GetCurrentThreadId(), &thread) &&
      (thread.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE)) != 0)
    return false;
  WindowManager* manager = CurrentWindowManager();
  // Without a manager there are no modal windows or main window to examine, so asking is allowed.
  if (manager == nullptr) return true;
  if (!manager->modalStack.empty()) return false;
  // A system dialog such as the file dialog disables the main window.
  HWND main = manager->mainWindow != nullptr ? static_cast<HWND>(manager->mainWindow->Hwnd()) : nullptr;
  return main == nullptr || IsWindowEnabled(main);
}
