#pragma once
// The Curve kind: the pane that shows and edits one automation curve. It
// remembers the draw mode the user last chose (bar, line or spline).

#include "editor/profiles/fill_region_type.h"

enum class CurveDrawMode : int { kBar = 0, kLine = 1, kSpline = 2 };

// A stored or chosen mode number as a mode: anything out of range is
// brought to the nearest mode, so no stray bits reach new points.
CurveDrawMode CurveDrawModeOf(int number) noexcept;

class CurveRegionType final : public FillRegionType {
 public:
  RegionKind TypeId() const override { return RegionKind::kCurve; }
  std::string_view Key() const override { return "Curve"; }
  std::wstring DisplayName() const override { return L"Curve"; }
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  CurveDrawMode lastEditMode = CurveDrawMode::kLine;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
