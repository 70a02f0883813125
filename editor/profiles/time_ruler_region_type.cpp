/*
 * Keeps nine on/off switches in one array and runs loading, saving and cloning over the whole of
 * it. The key table runs parallel to the Switch enum, so an index means the same switch in the
 * array and in the setup section. Reordering one without the other would store a switch under
 * another's key.
 */
#include "editor/profiles/time_ruler_region_type.h"

#include <algorithm>
#include <iterator>

#include "core/setup/setup_value_forms.h"

namespace {

constexpr std::string_view kSwitchKeys[] = {"ShowNumbers", "ShowClockAboveBars", "ShowCursor",
                                            "ShowSegment", "ShowPunch",          "ShowLoop",
                                            "AutoHide",    "MouseZoom",          "MouseSlide"};
// Stops the build when a switch is added without a key, which would make the load and save loops
// read past the table. It does not notice a wrong order.
static_assert(std::size(kSwitchKeys) == TimeRulerRegionType::kSwitchCount);

}  // namespace

TimeRulerRegionType::TimeRulerRegionType() noexcept {
  minHeight = 0;
  maxHeight = 0;
  lastHeight = 0;
}

std::wstring TimeRulerRegionType::DisplayName() const {
  // The suffixes follow kShowCursor to kShowLoop, which must stay adjacent in the enum: i = 2
  // tests switches[4], kShowPunch.
  constexpr const wchar_t* kSuffixes[] = {L" (Cursor)", L" (Segment)", L" (Punch)", L" (Loop)"};
  const wchar_t* suffix = L"";
  int shown = 0;
  for (std::size_t i = 0; i < std::size(kSuffixes); ++i)
    if (switches[kShowCursor + i]) {
      ++shown;
      suffix = kSuffixes[i];
    }
  // suffix holds the last match, so it is used only when the count is one. With the default
  // switches all four are on, shown is 4 and the plain name is returned.
  return std::wstring(L"Timeline Ruler") + (shown == 1 ? suffix : L"");
}

std::unique_ptr<RegionType> TimeRulerRegionType::Clone() const {
  auto copy = std::make_unique<TimeRulerRegionType>();
  copy->CopyBaseFrom(*this);
  std::copy(std::begin(switches), std::end(switches), std::begin(copy->switches));
  return copy;
}

bool TimeRulerRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  for (std::size_t i = 0; i < kSwitchCount; ++i) TakeSetupValue(ReadSetupBool(setup, section, kSwitchKeys[i]), switches[i]);
  return true;
}

bool TimeRulerRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  for (std::size_t i = 0; i < kSwitchCount; ++i) WriteSetupBool(setup, section, kSwitchKeys[i], switches[i]);
  return true;
}

bool TimeRulerRegionType::IsOwnKey(std::string_view key) const {
  return RegionType::IsOwnKey(key) ||
         std::find(std::begin(kSwitchKeys), std::end(kSwitchKeys), key) != std::end(kSwitchKeys);
}
