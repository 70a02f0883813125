#include <windows.h>
// shellapi.h needs the definitions of windows.h first.
#include <shellapi.h>

#include "core/files/shell_operations.h"
#include "model/project/file_copy.h"

FileStatus CopyFileWithShell(const std::wstring& source, const std::wstring& target) {
  // The shell takes lists of paths, each ended by a zero, the list by one more.
  const std::wstring from = source + L'\0' + L'\0';
  const std::wstring to = target + L'\0' + L'\0';
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_COPY;
  operation.pFrom = from.c_str();
  operation.pTo = to.c_str();
  // The caller has taken the target's name with an empty file of its own.
  operation.fFlags = FOF_MULTIDESTFILES | FOF_ALLOWUNDO | FOF_NOCONFIRMATION;
  const int result = SHFileOperationW(&operation);
  return StatusFromShellOperation(result, operation.fAnyOperationsAborted != FALSE);
}
