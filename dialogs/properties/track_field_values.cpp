/*
 * Converts between dialog fields and the values a track keeps. One ordered table serves both
 * directions of the meter mode list, and levels and pan are clamped to the track's limits.
 */
#include "dialogs/properties/track_field_values.h"

#include <algorithm>
#include <cmath>

#include "core/catalogue/text_ids.h"
#include "model/tracks/pan_text.h"
#include "model/tracks/track.h"

namespace {

constexpr std::array<MeterMode, 4> kModes{{
    {false, false, text_id::track_metermode_disabled},
    {true, false, text_id::track_metermode_peak},
    {false, true, text_id::track_metermode_rms},
    {true, true, text_id::track_metermode_peakandrms},
}};

}  // namespace

const std::array<MeterMode, 4>& MeterModes() noexcept { return kModes; }

int MeterModeIndex(bool peak, bool rms) noexcept {
  for (std::size_t i = 0; i < kModes.size(); ++i)
    if (kModes[i].peak == peak && kModes[i].rms == rms) return static_cast<int>(i);
  return 0;
}

MeterMode MeterModeAt(int index) noexcept {
  return index >= 0 && index < static_cast<int>(kModes.size()) ? kModes[static_cast<std::size_t>(index)] : kModes[0];
}

int LevelFromDecibels(double decibels) noexcept {
  // Positive infinity becomes the maximum; negative infinity and NaN become silence, because NaN >
  // 0 is false. lround must not see such values.
  if (!std::isfinite(decibels)) return decibels > 0 ? kMaxLevel : kMinLevel;
  const double clamped = std::clamp(decibels, kMinLevel / 100.0, kMaxLevel / 100.0);
  // For example, -6.024 dB gives -602.
  return std::clamp(static_cast<int>(std::lround(clamped * 100.0)), kMinLevel, kMaxLevel);
}

int PanFromText(const std::wstring& text) { return std::clamp(ParsePan(text), -100, 100); }
