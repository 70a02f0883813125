#pragma once
// The Mixer kind: the pane of channel strips, one per shown track, with
// docks for the master chain and the bus returns. Its settings say how the
// strips show gain and pan, how wide they are drawn, which kinds of tracks
// are drawn minimized and which sections every strip shows.

#include <array>
#include <cstddef>
#include <cstdint>

#include "editor/profiles/region_type.h"

// Where the master chain's or the bus returns' strips dock.
enum class MixerDockMode : std::int32_t { kNone = 0, kLeft = 1, kRight = 2 };
// How the strips show gain and pan.
enum class MixerFaderMode : std::int32_t { kEffectChain = 0, kSlider = 1, kSliderReadout = 2 };
// The strips' pan control; the settings never make 0 or 2.
enum class MixerControlType : std::int32_t { kDial = 1, kSliderPopup = 3, kSliderReadout = 4 };

// The sections a strip may show, in the order of the setup keys.
enum MixerStripSection : std::size_t {
  kShowEditor,
  kShowChain,
  kShowNewEffect,
  kShowBypass,
  kShowSource,
  kShowInput,
  kShowGain,
  kShowPan,
  kShowSend,
  kShowGrid,
  kShowPeakHold,
  kShowLatency,
  kStripSectionCount,
};

// The run of strip flags the region hands to its panels as a whole: four
// minimize and expand flags, then the sections.
enum MixerStripFlag : std::size_t {
  kMinimizeAudioTracks,
  kMinimizeMidiTracks,
  kMinimizeParamTracks,
  kExpandAllGroups,
  kFirstSectionFlag,
  kStripFlagCount = kFirstSectionFlag + kStripSectionCount,
};
using MixerStripFlags = std::array<bool, kStripFlagCount>;

constexpr std::size_t SectionFlag(MixerStripSection section) noexcept { return std::size_t{kFirstSectionFlag} + std::size_t{section}; }

struct MixerSettings {
  // The smallest height of the strips' meter and fader band.
  std::int32_t minMeterHeight = 130;
  MixerDockMode masterDockMode = MixerDockMode::kLeft;
  MixerDockMode busDockMode = MixerDockMode::kNone;
  MixerFaderMode faderMode = MixerFaderMode::kSlider;
  MixerControlType controlType = MixerControlType::kSliderPopup;
  bool titleBar = true;
  bool scrollbarAlways = false;
  bool focusFrame = true;
  bool lastMinimized = false;
  // The pane's height before it was minimized.
  std::int32_t lastNormalHeight = 0;
  // Kept as read; the region clamps its own copy.
  double zoomFactor = 1.0;
  MixerStripFlags stripFlags = {false, false, false, false,  // minimize audio, MIDI, parameter; expand groups
                                true,  true,  true,  false, true, true, true, true, true, false, true, false};

  bool Shows(MixerStripSection section) const noexcept { return stripFlags[SectionFlag(section)]; }
  bool operator==(const MixerSettings&) const = default;
};

class MixerRegionType final : public RegionType {
 public:
  MixerRegionType() noexcept;

  RegionKind TypeId() const override { return RegionKind::kMixer; }
  std::string_view Key() const override { return "Mixer"; }
  std::wstring DisplayName() const override { return L"Mixer"; }
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  MixerSettings settings;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
