#pragma once
// The Velocity kind: the pane under a note editor with one bar per note. It
// remembers whether drawing touches only the selected notes and whether the
// bars show attack or release velocities.

#include "editor/profiles/fill_region_type.h"

class VelocityRegionType final : public FillRegionType {
 public:
  RegionKind TypeId() const override { return RegionKind::kVelocity; }
  std::string_view Key() const override { return "Velocity"; }
  std::wstring DisplayName() const override { return L"Velocity"; }
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  bool lastEditOnlySelected = false;
  // Off: the bars show release velocities.
  bool lastEditAttack = true;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
