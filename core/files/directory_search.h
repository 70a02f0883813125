#pragma once
// Lists the entries of one folder whose names match a pattern ("*.wav").
// Hidden, system, device and virtual entries and the entries "." and ".."
// are never returned; the pattern must match the long name.

#include <cstdint>
#include <memory>
#include <string>

class DirectorySearch {
 public:
  DirectorySearch();
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // Ends a running search and starts one; true when an entry is current.
  bool First(const std::wstring& folder, const std::wstring& pattern);
  // True when a further entry is current; false without a running search.
  bool Next();

  // The current entry's file name, whether it is a folder, and its system
  // attribute bits (FILE_ATTRIBUTE_* on Windows).
  const std::wstring& GetName() const { return name_; }
  bool IsDirectory() const { return directory_; }
  std::uint32_t GetAttributes() const { return attributes_; }
  // The current file's size in bytes (0 for folders).
  std::uint64_t GetSize() const { return size_; }

 private:
  struct Search;
  void End();

  std::unique_ptr<Search> search_;
  std::wstring pattern_;
  std::wstring name_;
  bool directory_ = false;
  std::uint32_t attributes_ = 0;
  std::uint64_t size_ = 0;
};
