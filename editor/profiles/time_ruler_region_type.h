#pragma once
// The TimeRuler kind: the ruler on the editor's time axis with bar and beat
// numbers (or clock times), the cursor marks and the segment, punch and loop
// flags. Nine switches say what one ruler shows and does, so that a layout
// may stack single-purpose rulers that hide while their range is off. Its
// height is fixed by its limits (0 by default: the pane's own floor).

#include <cstddef>

#include "editor/profiles/region_type.h"

class TimeRulerRegionType final : public RegionType {
 public:
  // The switches in the order the setup section keeps them.
  enum Switch : std::size_t {
    kShowNumbers,
    kShowClockAboveBars,
    kShowCursor,
    kShowSegment,
    kShowPunch,
    kShowLoop,
    kAutoHide,
    kMouseZoom,
    kMouseSlide,
    kSwitchCount,
  };

  TimeRulerRegionType() noexcept;

  RegionKind TypeId() const override { return RegionKind::kTimeRuler; }
  std::string_view Key() const override { return "TimeRuler"; }
  // "Timeline Ruler", with " (Cursor)", " (Segment)", " (Punch)" or
  // " (Loop)" when exactly one of those four switches is on.
  std::wstring DisplayName() const override;
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  bool Get(Switch which) const noexcept { return switches[which]; }

  // Numbers, clock, cursor, segment, punch, loop and wheel zoom on.
  bool switches[kSwitchCount] = {true, true, true, true, true, true, false, true, false};

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
