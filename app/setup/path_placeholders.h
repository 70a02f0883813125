#pragma once
// Paths in the setup file are stored with a leading user-Documents, program
// or AppData folder replaced by "<Documents>", "<Program>" or "<AppData>",
// so that they survive a moved folder.

#include <string>
#include <string_view>

struct PlaceholderFolders {
  std::wstring documents;  // the user Documents folder
  std::wstring program;    // the program folder, with its trailing backslash
  std::wstring appData;    // the application-data folder
};

// The first of the three folders (Documents first) that begins the path,
// compared without regard to case over the folder's whole length, becomes
// its placeholder. The match need not end at a separator.
std::wstring CompressPathPlaceholders(const PlaceholderFolders& folders, std::wstring_view path);
// A leading placeholder, in any letter case, becomes its folder.
std::wstring ExpandPathPlaceholders(const PlaceholderFolders& folders, std::wstring_view text);
