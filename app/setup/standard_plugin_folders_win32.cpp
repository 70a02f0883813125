/*
 * Asks the Windows shell for the standard program folders, each on its own, so one that fails
 * stays empty without affecting the others.
 */
#include <windows.h>
#include <shlobj.h>

#include "app/setup/folder_settings.h"

namespace {

std::optional<std::wstring> ShellFolder(int csidl) {
  wchar_t folder[MAX_PATH] = {};
  // The call needs a buffer of MAX_PATH characters; success with an empty path also counts as no
  // folder.
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) || folder[0] == L'\0')
    return std::nullopt;
  return std::wstring(folder);
}

}  // namespace

StandardPluginFolders QueryStandardPluginFolders(const std::wstring& programFolder) {
  StandardPluginFolders folders;
  folders.commonFilesX86 = ShellFolder(CSIDL_PROGRAM_FILES_COMMONX86);
  folders.programFilesX86 = ShellFolder(CSIDL_PROGRAM_FILESX86);
  folders.commonFiles = ShellFolder(CSIDL_PROGRAM_FILES_COMMON);
  folders.programFiles = ShellFolder(CSIDL_PROGRAM_FILES);
  folders.programFolder = programFolder;
  return folders;
}
