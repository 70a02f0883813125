#pragma once
// The Scrollbar kind: the editor's horizontal navigation strip, with its
// optional zoom buttons and zoom slider. Its pane always has the height of
// the program's scroll bars, whatever the heights say.

#include "editor/profiles/region_type.h"

class ScrollbarRegionType final : public RegionType {
 public:
  // The heights of a new descriptor: the system's usual scroll bar height.
  static constexpr int kDefaultHeight = 17;

  ScrollbarRegionType() noexcept;

  RegionKind TypeId() const override { return RegionKind::kScrollbar; }
  std::string_view Key() const override { return "Scrollbar"; }
  std::wstring DisplayName() const override { return L"Scrollbar"; }
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  bool showZoomFull = true;
  bool showZoomSelection = true;
  bool showZoomSlider = true;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
