/*
 * Fills in the program folder alone and leaves the other folders unset.
 */
#include "app/setup/folder_settings.h"

StandardPluginFolders QueryStandardPluginFolders(const std::wstring& programFolder) {
  StandardPluginFolders folders;
  folders.programFolder = programFolder;
  return folders;
}
