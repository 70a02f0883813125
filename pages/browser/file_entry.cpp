/*
 * Works out an item's kind, handles folder paths as plain strings, and answers where an entry
 * stands in its tree. The entry methods climb the parent pointers, so whoever moves entries must
 * set those again before asking for a path or a sibling. The path functions decide where going up
 * ends and which form the shown folder's name takes.
 */
#include "pages/browser/file_entry.h"

#include "app/lists/dragged_file_kind.h"
#include "core/files/path_utils.h"

std::int32_t FileKindOf(const std::wstring& name, bool directory) {
  return directory ? kFileFolder : DraggedFileKindOf(name);
}

bool IsTopLevelFolderPath(std::wstring_view path) {
  if (path.size() < 3) return true;
  // Counts the backslashes after the leading pair: "\\server\share" has one and is a top level,
  // "\\server\share\music" has two and can go up.
  if (path.substr(0, 2) == L"\\\\") {
    std::size_t separators = 0;
    for (wchar_t c : path.substr(2))
      if (c == L'\\') ++separators;
    return separators < 2;
  }
  return path.substr(path.size() - 2) == L":\\";
}

std::wstring ShownFolderForm(std::wstring_view path) {
  if (path.size() >= 3 && path.back() == L'\\' && path[path.size() - 2] != L':') path.remove_suffix(1);
  return std::wstring(path);
}

std::wstring ParentFolderPath(std::wstring_view path) { return ShownFolderForm(GetDirectoryPart(path)); }

// Rounds down: 1023 bytes read "0 KB", 1536 bytes "1 KB".
std::wstring FileSizeText(std::uint64_t bytes) { return std::to_wstring(bytes / 1024) + L" KB"; }

std::wstring FileEntry::GetFullPath() const {
  // Built from the right: "kick.wav", then "Drums\kick.wav", then the root's full path in front.
  std::wstring path = name;
  for (const FileEntry* up = parent; up != nullptr; up = up->parent) path = JoinPath(up->name, path);
  return path;
}

bool FileEntry::Holds(const FileEntry* entry) const {
  for (; entry != nullptr; entry = entry->parent)
    if (entry == this) return true;
  return false;
}

// Searches the parent's list on each call, and row painting calls it for the entry and its
// ancestors. The root and a last child give none.
const FileEntry* FileEntry::NextSibling() const {
  if (parent == nullptr) return nullptr;
  const auto& siblings = parent->children;
  for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
    if (siblings[i].get() == this) return siblings[i + 1].get();
  return nullptr;
}
