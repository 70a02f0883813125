#pragma once
// The texts the system's file dialog takes and gives: the filter buffer
// (descriptions and patterns, each ended by a zero, one more zero at the
// end) and the chosen files in its file buffer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FileFilters {
  std::vector<wchar_t> buffer;  // empty: no filter
  int index = 0;                // 0-based, at most the number of strings - 1
};

// strings: descriptions and patterns alternating.
FileFilters BuildFileFilters(const std::vector<std::wstring>& strings, int index);

struct ChosenFiles {
  std::wstring directory;  // ends with a backslash unless empty
  std::vector<std::wstring> names;
};

// The file buffer after a confirmed dialog: one path whose name starts at
// fileOffset, or (multiple selection) a folder followed by names, each
// ended by a zero, then an empty string.
ChosenFiles ParseChosenFiles(const wchar_t* buffer, std::size_t capacity, std::size_t fileOffset);

// The chosen files as full paths (the folder joined with each name), in
// the order given; none when nothing was chosen.
std::optional<std::vector<std::wstring>> SelectedPaths(const std::wstring& directory,
                                                       const std::vector<std::wstring>& names);
