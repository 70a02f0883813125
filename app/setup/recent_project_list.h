#pragma once
// The project files opened or saved most recently, newest first, kept in
// the [RecentProjects] section of the setup file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/signals/signal.h"

class IniFile;
struct PlaceholderFolders;

class RecentProjectList {
 public:
  static constexpr std::int32_t kDefaultMaxCount = 19;
  static constexpr std::int32_t kLargestMaxCount = 99;

  // Emitted after the entries changed.
  Signal Changed;

  bool Load(IniFile& setup, const PlaceholderFolders& folders);
  bool Save(IniFile& setup, const PlaceholderFolders& folders) const;

  // Clamped to 0..99; 0 switches the list off. Drops the oldest entries
  // beyond a smaller maximum.
  void SetMaxCount(std::int32_t count);
  // Puts the path first, removing an entry equal to it regardless of case.
  void Add(std::wstring_view path);
  void Remove(std::wstring_view path);
  void Clear();

  std::int32_t MaxCount() const noexcept { return maxCount_; }
  const std::vector<std::wstring>& Entries() const noexcept { return entries_; }

 private:
  bool DropBeyondMax();

  std::int32_t maxCount_ = kDefaultMaxCount;
  std::vector<std::wstring> entries_;
};
