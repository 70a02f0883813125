#include "gui/windows/dropped_files.h"

#include <windows.h>
#include <shellapi.h>

std::vector<std::wstring> ReadDroppedFilePaths(void* drop) {
  std::vector<std::wstring> paths;
  HDROP handle = static_cast<HDROP>(drop);
  if (handle == nullptr) return paths;
  const UINT count = DragQueryFileW(handle, 0xFFFFFFFF, nullptr, 0);
  paths.reserve(count);
  for (UINT i = 0; i < count; ++i) {
    // The length first: a path is never cut to a fixed buffer (a cut path
    // could name another, existing file).
    const UINT length = DragQueryFileW(handle, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    const UINT read = DragQueryFileW(handle, i, path.data(), length + 1);
    path.resize(read);
    paths.push_back(std::move(path));
  }
  return paths;
}
