#pragma once
// One listed file or folder of the file browser's tree. The shown folder is
// the root entry: its name is the folder's full path, its children are the
// folder's items, and listed sub-folders hold their own items once scanned.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The kinds of listed items; the same numbers as dragged files and the kind
// icons of the skin.
enum FileKind : std::int32_t {
  kFileOther = -1,
  kFileProject = 0,
  kFileFolder = 1,
  kFileMidi = 2,
  kFileSound = 4,
};

// The kind of a found item: folders by the directory flag, files by name.
std::int32_t FileKindOf(const std::wstring& name, bool directory);

// A folder path that cannot go up: shorter than 3 characters, a server or
// share ("\\server", "\\server\share"), or a drive root ("C:\").
bool IsTopLevelFolderPath(std::wstring_view path);
// The form the shown folder keeps: one trailing backslash dropped unless the
// path is shorter than 3 characters or the backslash follows a colon.
std::wstring ShownFolderForm(std::wstring_view path);
// The folder one level up, in the shown folder's form.
std::wstring ParentFolderPath(std::wstring_view path);

// A file's size as the list's size column shows it: whole kilobytes.
std::wstring FileSizeText(std::uint64_t bytes);

struct FileEntry {
  FileEntry* parent = nullptr;
  // In display order; each child owned here.
  std::vector<std::unique_ptr<FileEntry>> children;
  // The item's name as found; for the shown folder its full path.
  std::wstring name;
  std::uint64_t size = 0;
  std::int32_t kind = kFileOther;
  bool expanded = false;
  bool selected = false;
  bool used = false;
  bool scanned = false;
  std::int32_t depth = 0;

  bool IsFolder() const { return kind == kFileFolder; }
  // The name joined under each ancestor's name.
  std::wstring GetFullPath() const;
  bool IsTopLevelFolder() const { return IsFolder() && IsTopLevelFolderPath(GetFullPath()); }
  // True when the entry is this one or lies below it.
  bool Holds(const FileEntry* entry) const;
  // The entry after this one in its parent's list, or none.
  const FileEntry* NextSibling() const;
};
