#pragma once
// Project trees for the Start page tests: files made below a temporary
// folder, '/' separating the folders of the relative path.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace tarvik_test {

#ifdef _WIN32
inline constexpr wchar_t kNativeSeparator = L'\\';
#else
inline constexpr wchar_t kNativeSeparator = L'/';
#endif

// Makes the file (and its folders) below the root.
inline void MakeFileBelow(const TempFolder& root, std::wstring relative) {
  std::replace(relative.begin(), relative.end(), L'/', kNativeSeparator);
  const std::filesystem::path path(root.Path(relative));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "x";
}

}  // namespace tarvik_test
