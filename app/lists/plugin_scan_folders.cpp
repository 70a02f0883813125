#include "app/lists/plugin_scan_folders.h"

#include <algorithm>

#include "core/files/path_utils.h"
#include "core/text/text_compare.h"

std::set<std::wstring> ExistingPluginScanFolders(const std::array<std::wstring, 4>& scanPaths) {
  std::set<std::wstring> folders;
  for (const std::wstring& path : scanPaths) {
    if (path.empty() || !IsAbsolutePath(path) || !FileExists(path)) continue;
    const bool known = std::any_of(folders.begin(), folders.end(),
                                   [&](const std::wstring& held) { return EqualsIgnoringCase(held, path); });
    if (!known) folders.insert(path);
  }
  return folders;
}
