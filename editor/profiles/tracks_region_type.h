#pragma once
// The Tracks kind: the arrangement editor's pane of track rows, a header
// column on the left and the tracks' events on the time axis. Its settings
// decide how the rows are spaced, which controls and meters the headers
// show and what the event boxes draw.

#include <cstdint>

#include "editor/profiles/region_type.h"

// The level control of a track header.
enum class TrackControlType : std::int32_t { kNone = 0, kDial = 1, kSlider = 2, kSliderPopup = 3, kSliderReadout = 4 };
// The level meter of a track header; Vertical takes an 8-pixel column at
// the header's right end, None stops the meter refresh.
enum class TrackMeterMode : std::int32_t { kNone = 0, kHorizontal = 1, kVertical = 2 };

class TracksRegionType final : public RegionType {
 public:
  TracksRegionType() noexcept = default;

  RegionKind TypeId() const override { return RegionKind::kTracks; }
  std::string_view Key() const override { return "Tracks"; }
  std::wstring DisplayName() const override { return L"Tracks"; }
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  // Pixels between rows, above the first and below the last; a loaded value
  // is held to 0 .. kMaxTrackSpace (the tallest row).
  static constexpr std::int32_t kMaxTrackSpace = 1000;
  std::int32_t trackSpace = 3;
  TrackControlType controlType = TrackControlType::kSliderPopup;
  TrackMeterMode meterMode = TrackMeterMode::kVertical;
  bool showChain = true;
  bool showSourceSelector = true;
  bool showInputSelector = true;
  bool minimumFit = false;
  bool showColorBar = false;
  bool showEventHeaders = false;
  bool showEventNames = true;
  bool showFadeCurves = true;
  bool showCurvePoints = false;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
