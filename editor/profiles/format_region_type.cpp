/*
 * Clones, loads and saves which kind of label the format lane shows, after the part that
 * RegionType handles. The choice is stored by name, and the name's index in the table is its
 * FormatShow value.
 */
#include "editor/profiles/format_region_type.h"

#include <iterator>

#include "core/text/text_compare.h"

namespace {

// By kind shown.
constexpr std::string_view kShowNames[] = {"Marker", "Tempo"};

}  // namespace

// An inherited member can't stand in the initializer list, hence the assignment.
FormatRegionType::FormatRegionType() noexcept { maxHeight = 0; }

std::wstring FormatRegionType::DisplayName() const {
  return show == FormatShow::kTempo ? L"Format (Tempo)" : L"Format (Marker)";
}

std::unique_ptr<RegionType> FormatRegionType::Clone() const {
  auto copy = std::make_unique<FormatRegionType>();
  copy->CopyBaseFrom(*this);
  copy->show = show;
  return copy;
}

bool FormatRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  if (auto value = setup.GetValue(section, "Show")) {
    // "tempo" matches at index 1 and gives kTempo; an unknown name keeps the current choice.
    for (std::size_t i = 0; i < std::size(kShowNames); ++i)
      if (EqualsIgnoringAsciiCase(*value, kShowNames[i])) show = static_cast<FormatShow>(i);
  }
  return true;
}

bool FormatRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  // An index past the table writes no name.
  const auto index = static_cast<std::size_t>(show);
  if (index < std::size(kShowNames)) setup.SetValue(section, "Show", kShowNames[index]);
  return true;
}

bool FormatRegionType::IsOwnKey(std::string_view key) const { return RegionType::IsOwnKey(key) || key == "Show"; }
