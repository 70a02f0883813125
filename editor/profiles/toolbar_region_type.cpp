/*
 * Keeps a toolbar as an ordered list of element ids and carries that list to and from a settings
 * section. Saving writes a count and one numbered key per element; loading rebuilds the list from
 * those keys, taking names from the catalogue first and older names second. The display name is
 * worked out from the ids at each call, so nothing has to be kept in step when the list changes.
 */
#include "editor/profiles/toolbar_region_type.h"

#include <algorithm>

#include "core/setup/setup_value_forms.h"
#include "editor/profiles/toolbar_catalogue.h"

namespace {

constexpr std::string_view kElementKeyPrefix = "Element";

// The family bits of the display name: 1 edit, 2 transport, 4 track, 8 the
// editor profile bar.
int FamilyOf(std::int32_t id) {
  if (id == 65722) return 8;
  if ((id >= 65733 && id <= 65742) || id == 65746 || id == 65749 || id == 65750) return 1;
  if (id >= 65751 && id <= 65755) return 4;
  if (id >= 65760 && id <= 65772) return 2;
  return 0;
}

// Keys of older versions; "Punch" stood for both punch buttons.
bool AppendOlderKey(std::string_view key, std::vector<std::int32_t>& ids) {
  if (key == "MenuEdit") ids.push_back(65733);
  else if (key == "UndoMenu") ids.push_back(65734);
  else if (key == "RedoMenu") ids.push_back(65735);
  else if (key == "Monitor") ids.push_back(65759);
  else if (key == "Punch") ids.insert(ids.end(), {65766, 65767});
  else return false;
  return true;
}

}  // namespace

// Assigned in the body because maxHeight is inherited, and an initializer list cannot name a base
// class's member.
ToolbarRegionType::ToolbarRegionType() noexcept { maxHeight = 0; }

std::wstring ToolbarRegionType::DisplayName() const {
  int families = 0;
  for (std::int32_t id : elementIds) families |= FamilyOf(id);
  // Only a list of one family hits a case: ids 65733 and 65751 give 1 | 4 = 5 and so the plain
  // name. Ids outside the families add 0 and do not spoil a match.
  switch (families) {
    case 1: return L"Toolbar (Edit)";
    case 2: return L"Toolbar (Transport)";
    case 4: return L"Toolbar (Track)";
    case 8: return L"Toolbar (Editor profile bar)";
    default: return L"Toolbar";
  }
}

std::unique_ptr<RegionType> ToolbarRegionType::Clone() const {
  auto copy = std::make_unique<ToolbarRegionType>();
  copy->CopyBaseFrom(*this);
  copy->elementIds = elementIds;
  return copy;
}

bool ToolbarRegionType::Holds(std::int32_t id) const {
  return std::find(elementIds.begin(), elementIds.end(), id) != elementIds.end();
}

bool ToolbarRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  const auto count = ReadSetupNumber(setup, section, "ElementCount");
  if (!count || *count == 0) return true;
  elementIds.clear();
  for (int n = 1; n <= std::min(*count, kMaxElements); ++n) {
    const auto key = setup.GetValue(section, NumberedSetupKey("Element{}", n));
    // A gap does not end the list: with a count of 3 and no Element2, elements 1 and 3 are still
    // loaded.
    if (!key) continue;
    // An id of 0 means the catalogue does not know the name. A name the older keys lack too is
    // dropped, while "Punch" adds two ids for one key.
    if (const std::int32_t id = ToolbarElementForKey(*key); id != 0)
      elementIds.push_back(id);
    else
      AppendOlderKey(*key, elementIds);
  }
  return true;
}

bool ToolbarRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  setup.SetInt(section, "ElementCount", std::int64_t(elementIds.size()));
  for (std::size_t i = 0; i < elementIds.size(); ++i)
    setup.SetValue(section, NumberedSetupKey("Element{}", std::int64_t(i) + 1), ToolbarElementKey(elementIds[i]));
  return true;
}

bool ToolbarRegionType::IsOwnKey(std::string_view key) const {
  if (RegionType::IsOwnKey(key) || key == "ElementCount") return true;
  // The bare prefix is refused here, since all_of below is true for an empty range. "Element12" is
  // an own key, "Element1a" is not.
  if (key.size() <= kElementKeyPrefix.size() || key.substr(0, kElementKeyPrefix.size()) != kElementKeyPrefix)
    return false;
  return std::all_of(key.begin() + kElementKeyPrefix.size(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}
