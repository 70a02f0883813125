#pragma once
// The shell's folder picker run as a modal dialog of the program (windows
// tree): it starts at the folder given (the desktop when empty) and offers
// only file-system folders.

#include <optional>
#include <string>

#include "gui/windows/modal_dialog.h"

class FolderBrowserDialog : public ModalDialog {
 public:
  FolderBrowserDialog() : ModalDialog(0) {}

  // 1 when a folder was chosen (folder holds its path); 0 when cancelled
  // or the shell failed, folder unchanged.
  int RunLoop() override;
  // The picker's callback: selects the start folder once it is up.
  int OnBrowseEvent(void* hwnd, unsigned message, std::intptr_t lParam);

  std::wstring title;
  std::wstring folder;
};

// Runs the picker titled `title` from `start` over the owner (none: over no
// window); the chosen folder, none when cancelled.
std::optional<std::wstring> ChooseFolder(WindowBase* owner, const std::wstring& title, const std::wstring& start);
