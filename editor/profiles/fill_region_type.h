#pragma once
// The base of the kinds that fill their content (the curve and velocity
// panes): an opacity for the area under the curve or the bars' fill, kept
// beside the height limits and edited by the same properties dialog.

#include <cstdint>

#include "editor/profiles/region_type.h"

class FillRegionType : public RegionType {
 public:
  static constexpr int kMaxFillOpacity = 100;

  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  // Percent, 0..100.
  std::uint8_t fillOpacity = kMaxFillOpacity;

 protected:
  void CopyFillFrom(const FillRegionType& other);
  bool IsOwnKey(std::string_view key) const override;
};

// How the properties dialog stores a typed opacity: limited to 0..100, and
// a change emits the descriptor's changed signal. The number of signals.
int StoreFillOpacity(FillRegionType& region, int percent);
