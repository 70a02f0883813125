#pragma once
// The EmbeddedEditor kind: a pane of an arrangement editor holding a
// second editor for the focus event's sequence or sound. Its settings: the
// draggable title bar, and the remembered shared time axis, minimised state
// and height before minimising.

#include <cstdint>

#include "editor/profiles/region_type.h"

class EmbeddedEditorRegionType final : public RegionType {
 public:
  static constexpr int kDefaultLastHeight = 400;

  EmbeddedEditorRegionType() noexcept { lastHeight = kDefaultLastHeight; }

  RegionKind TypeId() const override { return RegionKind::kEmbeddedEditor; }
  std::string_view Key() const override { return "EmbeddedEditor"; }
  std::wstring DisplayName() const override { return L"Embedded Editor"; }
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  bool titleBar = true;
  bool lastSharedTimeline = false;
  bool lastMinimized = false;
  std::int32_t lastNormalHeight = 0;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
