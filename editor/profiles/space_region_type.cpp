/*
 * Extends the common height settings with a fill and a drag flag. One fill table serves the
 * display name, the stored key and the reading of that key. Its row order has to follow SpaceFill,
 * since a row's index is taken as the enum value in both directions.
 */
#include "editor/profiles/space_region_type.h"

#include "core/setup/setup_value_forms.h"
#include "core/text/text_compare.h"

namespace {

struct FillRow {
  std::string_view key;
  std::wstring_view name;
};

// By fill value.
constexpr FillRow kFills[] = {
    {"Blank", L"Blank"},         {"TextureImage", L"Texture image"}, {"Shadow", L"Shadow"},
    {"UpSlope", L"Up slope"},    {"DownSlope", L"Down slope"},       {"Bump", L"Bump"},
    {"Recess", L"Recess"},
};

// A value outside the table gets row 0, so the reference is valid for any fill and such a value is
// shown and saved as "Blank".
const FillRow& RowOf(SpaceFill fill) {
  const int value = static_cast<int>(fill);
  return kFills[value >= 0 && value < int(std::size(kFills)) ? value : 0];
}

}  // namespace

std::wstring_view SpaceFillName(SpaceFill fill) { return RowOf(fill).name; }

SpaceRegionType::SpaceRegionType() noexcept {
  minHeight = 1;
  maxHeight = 1;
  lastHeight = 1;
}

std::wstring SpaceRegionType::DisplayName() const {
  return L"Space (" + std::wstring(RowOf(fill).name) + (useAsDrag ? L", drag)" : L")");
}

std::unique_ptr<RegionType> SpaceRegionType::Clone() const {
  auto copy = std::make_unique<SpaceRegionType>();
  copy->CopyBaseFrom(*this);
  copy->fill = fill;
  copy->useAsDrag = useAsDrag;
  return copy;
}

bool SpaceRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  // Matched in any ASCII case: "upslope" finds row 3, so fill becomes kUpSlope. A missing or
  // unmatched value leaves the fill as it was.
  if (auto value = setup.GetValue(section, "Fill")) {
    for (std::size_t i = 0; i < std::size(kFills); ++i)
      if (EqualsIgnoringAsciiCase(*value, kFills[i].key)) {
        fill = static_cast<SpaceFill>(i);
        break;
      }
  }
  TakeSetupValue(ReadSetupBool(setup, section, "UseAsDrag"), useAsDrag);
  return true;
}

bool SpaceRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  setup.SetValue(section, "Fill", RowOf(fill).key);
  WriteSetupBool(setup, section, "UseAsDrag", useAsDrag);
  return true;
}

// Fill counts as an own key whatever its value, so a fill that matched no row is not kept with the
// other keys; the next save writes the current one.
bool SpaceRegionType::IsOwnKey(std::string_view key) const {
  return RegionType::IsOwnKey(key) || key == "Fill" || key == "UseAsDrag";
}
