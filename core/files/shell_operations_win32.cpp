#include <windows.h>
// shellapi.h needs the definitions of windows.h first.
#include <shellapi.h>

#include "core/files/shell_operations.h"

FileStatus DeleteToRecycleBin(const std::vector<std::wstring>& paths) {
  if (paths.empty()) return kFileOk;
  // The shell takes the paths one after another, each ended by a zero, and
  // the list ended by one more.
  std::wstring list;
  for (const std::wstring& path : paths) {
    list += path;
    list += L'\0';
  }
  list += L'\0';
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = list.c_str();
  operation.fFlags = FOF_ALLOWUNDO;
  const int result = SHFileOperationW(&operation);
  return StatusFromShellOperation(result, operation.fAnyOperationsAborted != FALSE);
}

bool OpenWithShell(const std::wstring& target, const std::wstring& parameters, void* ownerWindow) {
  if (ownerWindow == nullptr) return false;
  const HINSTANCE result = ShellExecuteW(static_cast<HWND>(ownerWindow), L"open", target.c_str(),
                                         parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool ExploreFolder(const std::wstring& folder, void* ownerWindow) {
  const std::optional<std::wstring> arguments = ExplorerArguments(folder);
  if (ownerWindow == nullptr || !arguments) return false;
  const HINSTANCE result = ShellExecuteW(static_cast<HWND>(ownerWindow), L"open", L"explorer.exe", arguments->c_str(),
                                         nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}
