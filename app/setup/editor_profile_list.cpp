/*
 * Owns the profiles in display order and emits Changed once the vector is whole again after an
 * edit, so that a listener can read the list. Loading replaces the list through Clear and Append,
 * but only after the count and the first section have been checked, which is why a failed load
 * leaves it untouched.
 */
#include "app/setup/editor_profile_list.h"

#include <algorithm>
#include <string>

#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"

namespace {

bool LoadFromCount(IniFile& setup, EditorProfileList& profiles, std::string_view countKey,
                   std::string_view sectionPattern) {
  const auto count = ReadSetupNumber(setup, "Settings", countKey);
  // A missing or zero count is a failure, so LoadEditorProfiles goes on to the older keys. A
  // negative one passes both checks, clears the list and ends the search.
  if (!count || *count == 0) return false;
  // The count is no promise: the list ends at the first missing section, so
  // that a count beyond the sections adds no empty profiles, and a count
  // without any gives none.
  if (*count > 0 && !setup.HasSection(NumberedSetupKey(sectionPattern, 1))) return false;
  profiles.Clear();
  for (int n = 1; n <= std::min(*count, kMaxEditorProfiles); ++n) {
    const std::string section = NumberedSetupKey(sectionPattern, n);
    if (!setup.HasSection(section)) break;
    // Append has already emitted Changed when Load runs, so listeners first see the profile with
    // its factory values.
    profiles.Append().Load(setup, section);
  }
  return true;
}

}  // namespace

void EditorProfileList::Clear() {
  while (!profiles_.empty()) {
    // Held until the end of the pass, so the profile outlives the Changed signal that announces
    // its removal.
    auto first = std::move(profiles_.front());
    profiles_.erase(profiles_.begin());
    Changed.Emit();
  }
}

EditorProfile& EditorProfileList::Append() {
  profiles_.push_back(factory_());
  Changed.Emit();
  return *profiles_.back();
}

EditorProfile& EditorProfileList::Insert(std::size_t index, std::unique_ptr<EditorProfile> profile) {
  // Taken before the move below, which leaves the pointer null.
  EditorProfile& inserted = *profile;
  profiles_.insert(profiles_.begin() + static_cast<std::ptrdiff_t>(std::min(index, profiles_.size())),
                   std::move(profile));
  Changed.Emit();
  return inserted;
}

bool EditorProfileList::Move(std::size_t from, std::size_t to) {
  if (from >= profiles_.size() || to >= profiles_.size()) return false;
  if (from == to) return true;
  auto moved = std::move(profiles_[from]);
  profiles_.erase(profiles_.begin() + static_cast<std::ptrdiff_t>(from));
  // The index counts in the shortened list, which makes it the final position: moving 0 to 2 in A
  // B C erases to B C and inserts to B C A.
  profiles_.insert(profiles_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  Changed.Emit();
  return true;
}

bool EditorProfileList::Remove(const EditorProfile* profile) {
  for (auto at = profiles_.begin(); at != profiles_.end(); ++at) {
    if (at->get() != profile) continue;
    auto removed = std::move(*at);
    profiles_.erase(at);
    Changed.Emit();
    return true;
  }
  return false;
}

void EditorProfileList::Save(IniFile& setup) const {
  setup.SetInt("Settings", "EditorCount", std::int64_t(profiles_.size()));
  for (std::size_t i = 0; i < profiles_.size(); ++i)
    profiles_[i]->Save(setup, NumberedSetupKey("Editor{}", std::int64_t(i) + 1));
}

bool LoadEditorProfiles(IniFile& setup, EditorProfileList& profiles) {
  return LoadFromCount(setup, profiles, "EditorCount", "Editor{}") ||
         LoadFromCount(setup, profiles, "SeqProfileCount", "SeqProfile{}");
}
