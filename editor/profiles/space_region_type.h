#pragma once
// The Space kind: a decorative gap between panes, a fixed one-pixel pane by
// default, optionally a drag handle that resizes the panes around it.

#include "editor/profiles/region_type.h"

enum class SpaceFill : int { kBlank, kTextureImage, kShadow, kUpSlope, kDownSlope, kBump, kRecess };
inline constexpr int kSpaceFillCount = 7;

// "Blank", "Texture image" ... as the properties dialog lists them.
std::wstring_view SpaceFillName(SpaceFill fill);

class SpaceRegionType final : public RegionType {
 public:
  SpaceRegionType() noexcept;

  RegionKind TypeId() const override { return RegionKind::kSpace; }
  std::string_view Key() const override { return "Space"; }
  // "Space (Bump)", or "Space (Bump, drag)" for a drag handle.
  std::wstring DisplayName() const override;
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  SpaceFill fill = SpaceFill::kBlank;
  bool useAsDrag = false;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
