/*
 * Lists a folder with the system's find calls, which deliver the first match as soon as the search
 * starts. First therefore tests and publishes that entry itself, and goes on to Next only when it
 * must be skipped. Both store an accepted entry in the fields the getters read, which keep their
 * values when the search runs out.
 */
#include <windows.h>
// shlwapi.h needs the definitions of windows.h first.
#include <shlwapi.h>

#include "core/files/directory_search.h"
#include "core/files/path_utils.h"

namespace {

// One of these bits is enough to skip an entry.
constexpr DWORD kSkippedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_VIRTUAL;

bool IsSkipped(const WIN32_FIND_DATAW& entry, const std::wstring& pattern) {
  if ((entry.dwFileAttributes & kSkippedAttributes) != 0) return true;
  // The system search also matches short 8.3 names; keep long-name matches.
  if (!PathMatchSpecW(entry.cFileName, pattern.c_str())) return true;
  const std::wstring_view name(entry.cFileName);
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (name == L"." || name == L"..");
}

}  // namespace

struct DirectorySearch::Search {
  HANDLE handle = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW entry{};
};

DirectorySearch::DirectorySearch() = default;

DirectorySearch::~DirectorySearch() { End(); }

void DirectorySearch::End() {
  // A find handle must be closed with FindClose, not CloseHandle.
  if (search_ && search_->handle != INVALID_HANDLE_VALUE) FindClose(search_->handle);
  search_.reset();
}

bool DirectorySearch::First(const std::wstring& folder, const std::wstring& pattern) {
  pattern_ = pattern;
  End();
  auto search = std::make_unique<Search>();
  search->handle = FindFirstFileExW(JoinPath(folder, pattern).c_str(), FindExInfoStandard, &search->entry,
                                    FindExSearchNameMatch, nullptr, 0);
  // A folder without a match also ends here, and later calls of Next return false because search_
  // stays empty.
  if (search->handle == INVALID_HANDLE_VALUE) return false;
  search_ = std::move(search);
  if (IsSkipped(search_->entry, pattern_)) return Next();
  name_ = search_->entry.cFileName;
  attributes_ = search_->entry.dwFileAttributes;
  directory_ = (attributes_ & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301 bytes.
  size_ = directory_ ? 0 : (std::uint64_t(search_->entry.nFileSizeHigh) << 32) | search_->entry.nFileSizeLow;
  return true;
}

bool DirectorySearch::Next() {
  if (!search_) return false;
  while (FindNextFileW(search_->handle, &search_->entry)) {
    if (IsSkipped(search_->entry, pattern_)) continue;
    name_ = search_->entry.cFileName;
    attributes_ = search_->entry.dwFileAttributes;
    directory_ = (attributes_ & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_ = directory_ ? 0 : (std::uint64_t(search_->entry.nFileSizeHigh) << 32) | search_->entry.nFileSizeLow;
    return true;
  }
  return false;
}
