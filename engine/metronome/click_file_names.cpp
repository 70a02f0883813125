/*
 * Probes a folder for numbered WAV files, one directory search per number, and returns bare names
 * that the caller still has to join with the folder.
 */
#include "engine/metronome/click_file_names.h"

#include "core/files/directory_search.h"
#include "core/files/path_utils.h"

namespace {

// The first file (not folder) matching the pattern; empty when none.
std::wstring FirstClickFileMatching(const std::wstring& folder, const std::wstring& pattern) {
  DirectorySearch search;
  for (bool found = search.First(folder, pattern); found; found = search.Next()) {
    if (!search.IsDirectory()) return search.GetName();
  }
  return {};
}

}  // namespace

std::vector<std::wstring> FindClickFileNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  if (folder.empty() || !IsAbsolutePath(folder)) return names;
  for (int n = 1; n <= kMostClickFiles; ++n) {
    // The wildcard takes longer numbers too: for n = 1 the pattern "*1.wav" matches "click11.wav"
    // as well as "click1.wav", and the one the search yields first is used.
    std::wstring name = FirstClickFileMatching(folder, L"*" + std::to_wstring(n) + L".wav");
    if (name.empty()) break;
    names.push_back(std::move(name));
  }
  return names;
}
