#include "gui/windows/folder_browser_dialog.h"

#include <windows.h>
#include <shlobj.h>

namespace {

int CALLBACK BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
  if (data == 0) return 0;
  return reinterpret_cast<FolderBrowserDialog*>(data)->OnBrowseEvent(hwnd, message, lParam);
}

}  // namespace

int FolderBrowserDialog::OnBrowseEvent(void* hwnd, unsigned message, std::intptr_t /*lParam*/) {
  if (message != BFFM_INITIALIZED) return 0;
  SetForeignHandle(hwnd);
  if (!folder.empty())
    SendMessageW(static_cast<HWND>(hwnd), BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
  return 0;
}

int FolderBrowserDialog::RunLoop() {
  wchar_t path[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = static_cast<HWND>(DisabledWindowHandle());
  info.pszDisplayName = path;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = &BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(this);
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || allocator == nullptr) return 0;
  int result = 0;
  if (PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info)) {
    if (SHGetPathFromIDListW(item, path)) {
      folder = path;
      result = 1;
    }
    allocator->Free(item);
  }
  allocator->Release();
  SetForeignHandle(nullptr);
  return result;
}

std::optional<std::wstring> ChooseFolder(WindowBase* owner, const std::wstring& title, const std::wstring& start) {
  FolderBrowserDialog browser;
  browser.title = title;
  browser.folder = start;
  if (RunModalDialog(browser, owner) != 1) return std::nullopt;
  return browser.folder;
}
