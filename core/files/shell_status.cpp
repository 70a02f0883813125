#include "core/files/shell_operations.h"

#include "core/files/path_utils.h"
#include "core/platform/native_file.h"

FileStatus StatusFromShellOperation(int result, bool aborted) {
  if (result != 0) return kFileFailed;
  return aborted ? kFileCancelled : kFileOk;
}

std::optional<std::wstring> ExplorerArguments(const std::wstring& folder) {
  if (!IsAbsolutePath(folder) || folder.find(L'"') != std::wstring::npos) return std::nullopt;
  FileAttributes attributes;
  if (FileSystemCalls().attributes(folder, &attributes) != FileError::None || !attributes.directory) return std::nullopt;
  return L"\"" + folder + L"\"";
}
