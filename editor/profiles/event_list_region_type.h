#pragma once
// The EventList kind: a pane that lists the events of the edited object's
// visible range as rows of text. Its settings say how a position's share of
// a grid step is shown: as a number, as a small bar, or both.

#include <cstdint>

#include "editor/profiles/region_type.h"

enum class PercentMode : std::int32_t { kValue = 0, kBar = 1, kValueAndBar = 2 };

class EventListRegionType final : public RegionType {
 public:
  static constexpr std::int32_t kDefaultBarWidth = 40;

  EventListRegionType() noexcept = default;

  RegionKind TypeId() const override { return RegionKind::kEventList; }
  std::string_view Key() const override { return "EventList"; }
  std::wstring DisplayName() const override { return L"Event List"; }
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  // Width in pixels of the percentage bar.
  std::int32_t barWidth = kDefaultBarWidth;
  PercentMode percentMode = PercentMode::kValue;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
