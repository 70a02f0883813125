// Host form of the folder listing: entries whose names begin with a dot are
// the hidden ones; patterns match without regard to case, as on Windows.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "core/files/directory_search.h"
#include "core/platform/posix_path.h"
#include "core/text/utf8.h"

namespace {

// The value of FILE_ATTRIBUTE_DIRECTORY, so callers can test the same bit on both systems.
constexpr std::uint32_t kDirectoryAttribute = 0x10;

}  // namespace

struct DirectorySearch::Search {
  DIR* directory = nullptr;
  std::string folder;
  std::string pattern;
};

DirectorySearch::DirectorySearch() = default;

// Defined here because destroying the unique_ptr needs the complete Search type.
DirectorySearch::~DirectorySearch() { End(); }

void DirectorySearch::End() {
  if (search_ && search_->directory != nullptr) closedir(search_->directory);
  search_.reset();
}

bool DirectorySearch::First(const std::wstring& folder, const std::wstring& pattern) {
  pattern_ = pattern;
  End();
  auto search = std::make_unique<Search>();
  search->folder = PosixPath(folder);
  search->pattern = ToUtf8(pattern);
  search->directory = opendir(search->folder.empty() ? "." : search->folder.c_str());
  if (search->directory == nullptr) return false;
  // The search is kept only once its directory is open, so Next can read from it without a further
  // test.
  search_ = std::move(search);
  return Next();
}

bool DirectorySearch::Next() {
  if (!search_) return false;
  while (const dirent* entry = readdir(search_->directory)) {
    const std::string name = entry->d_name;
    // The leading dot also covers the entries "." and "..".
    if (name.empty() || name.front() == '.') continue;
    if (fnmatch(search_->pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    struct stat info {};
    const std::string full = search_->folder + "/" + name;
    // stat follows symbolic links: a link to a file is listed with the target's size, and a link
    // without a target is skipped.
    if (stat(full.c_str(), &info) != 0) continue;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;  // devices, sockets, pipes
    name_ = FromUtf8(name);
    directory_ = S_ISDIR(info.st_mode);
    attributes_ = directory_ ? kDirectoryAttribute : 0;
    size_ = directory_ ? 0 : std::uint64_t(info.st_size);
    return true;
  }
  // The getters keep describing the last accepted entry, and the directory stays open until the
  // next First or the destructor.
  return false;
}
