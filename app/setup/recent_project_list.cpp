#include "app/setup/recent_project_list.h"

#include <algorithm>

#include "app/setup/path_placeholders.h"
#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"
#include "core/text/text_compare.h"

namespace {
constexpr std::string_view kRecentProjectsSection = "RecentProjects";
}

bool RecentProjectList::DropBeyondMax() {
  if (entries_.size() <= std::size_t(maxCount_)) return false;
  entries_.resize(std::size_t(maxCount_));
  return true;
}

void RecentProjectList::SetMaxCount(std::int32_t count) {
  count = std::clamp(count, 0, kLargestMaxCount);
  if (count == maxCount_) return;
  maxCount_ = count;
  if (DropBeyondMax()) Changed.Emit();
}

void RecentProjectList::Add(std::wstring_view path) {
  if (maxCount_ == 0 || path.empty()) return;
  Remove(path);
  entries_.insert(entries_.begin(), std::wstring(path));
  DropBeyondMax();
  Changed.Emit();
}

void RecentProjectList::Remove(std::wstring_view path) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const std::wstring& entry) { return EqualsIgnoringCase(entry, path); });
  if (found == entries_.end()) return;
  entries_.erase(found);
  Changed.Emit();
}

void RecentProjectList::Clear() {
  if (entries_.empty()) return;
  entries_.clear();
  Changed.Emit();
}

bool RecentProjectList::Load(IniFile& setup, const PlaceholderFolders& folders) {
  if (auto count = ReadSetupNumber(setup, kRecentProjectsSection, "MaxCount")) SetMaxCount(*count);
  if (!setup.GetValue(kRecentProjectsSection, "File1")) return true;
  entries_.clear();
  for (std::int32_t n = 1; n <= maxCount_; ++n) {
    const auto path = ReadSetupText(setup, kRecentProjectsSection, NumberedSetupKey("File{}", n));
    if (!path) break;
    if (!path->empty()) entries_.push_back(ExpandPathPlaceholders(folders, *path));
  }
  Changed.Emit();
  return true;
}

bool RecentProjectList::Save(IniFile& setup, const PlaceholderFolders& folders) const {
  setup.SetInt(kRecentProjectsSection, "MaxCount", maxCount_);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    WriteSetupText(setup, kRecentProjectsSection, NumberedSetupKey("File{}", std::int64_t(i) + 1),
                   CompressPathPlaceholders(folders, entries_[i]));
  return true;
}
