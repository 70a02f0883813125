#include "gui/windows/file_dialog_texts.h"

#include <algorithm>

#include "core/files/path_utils.h"

FileFilters BuildFileFilters(const std::vector<std::wstring>& strings, int index) {
  FileFilters filters;
  if (strings.empty()) return filters;
  for (const std::wstring& s : strings) {
    filters.buffer.insert(filters.buffer.end(), s.begin(), s.end());
    filters.buffer.push_back(L'\0');
  }
  filters.buffer.push_back(L'\0');
  filters.index = std::min(index, static_cast<int>(strings.size()) - 1);
  return filters;
}

namespace {

// The zero-ended string at offset, cut at the end of the buffer.
std::wstring_view StringAt(const wchar_t* buffer, std::size_t capacity, std::size_t offset) {
  if (offset >= capacity) return {};
  const wchar_t* start = buffer + offset;
  const wchar_t* end = std::find(start, buffer + capacity, L'\0');
  return {start, static_cast<std::size_t>(end - start)};
}

std::wstring AsDirectory(std::wstring_view folder) {
  std::wstring directory(folder);
  if (!directory.empty() && directory.back() != L'\\' && directory.back() != L'/' && directory.back() != L':')
    directory += L'\\';
  return directory;
}

}  // namespace

ChosenFiles ParseChosenFiles(const wchar_t* buffer, std::size_t capacity, std::size_t fileOffset) {
  ChosenFiles chosen;
  const std::wstring_view first = StringAt(buffer, capacity, 0);
  if (fileOffset < first.size()) {
    chosen.directory = AsDirectory(first.substr(0, fileOffset));
    const std::wstring_view name = first.substr(fileOffset);
    if (!name.empty()) chosen.names.emplace_back(name);
    return chosen;
  }
  // Several names: the folder comes without its final backslash.
  chosen.directory = AsDirectory(first);
  for (std::size_t offset = first.size() + 1;;) {
    const std::wstring_view name = StringAt(buffer, capacity, offset);
    if (name.empty()) break;
    chosen.names.emplace_back(name);
    offset += name.size() + 1;
  }
  return chosen;
}

std::optional<std::vector<std::wstring>> SelectedPaths(const std::wstring& directory,
                                                       const std::vector<std::wstring>& names) {
  std::vector<std::wstring> paths;
  for (const std::wstring& name : names)
    if (!name.empty()) paths.push_back(JoinPath(directory, name));
  if (paths.empty()) return std::nullopt;
  return paths;
}
