#pragma once
// The Toolbar kind: a row of toolbar elements, kept as the ordered list of
// their element ids (the same id may come many times: separators,
// stretches, spaces).

#include <cstdint>
#include <vector>

#include "editor/profiles/region_type.h"

class ToolbarRegionType final : public RegionType {
 public:
  // A stored list longer than this is cut.
  static constexpr int kMaxElements = 1024;

  // All heights 0: a new toolbar has the least height its pane allows.
  ToolbarRegionType() noexcept;

  RegionKind TypeId() const override { return RegionKind::kToolbar; }
  std::string_view Key() const override { return "Toolbar"; }
  // "Toolbar", with " (Edit)", " (Transport)", " (Track)" or " (Editor
  // profile bar)" when the elements are of that one family.
  std::wstring DisplayName() const override;
  std::unique_ptr<RegionType> Clone() const override;
  // A missing, unreadable or zero ElementCount keeps the elements held.
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  bool Holds(std::int32_t id) const;

  std::vector<std::int32_t> elementIds;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
