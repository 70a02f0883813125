#pragma once
// The Format kind: the lane above the tracks that shows the edited object's
// markers or its tempo events as labels on the time axis. Its one setting
// says which of the two it shows; the pane decides its own height.

#include <cstdint>

#include "editor/profiles/region_type.h"

enum class FormatShow : std::int32_t { kMarker = 0, kTempo = 1 };

class FormatRegionType final : public RegionType {
 public:
  FormatRegionType() noexcept;

  RegionKind TypeId() const override { return RegionKind::kFormat; }
  std::string_view Key() const override { return "Format"; }
  // "Format (Marker)" or "Format (Tempo)".
  std::wstring DisplayName() const override;
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  FormatShow show = FormatShow::kMarker;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
