/*
 * Copies a Tracks region's settings into a plain value for the dialog and writes an edited value
 * back. Both directions walk one table of member pointers, so a switch's index means the same
 * setting when it is read and when it is stored. Reading copies the values as they are; only
 * storing forces the numbers into range.
 */
#include "regions/tracks/tracks_region_choice.h"

#include <algorithm>

#include "editor/profiles/region_height_limits.h"

namespace {

using Switch = bool TracksRegionType::*;
// The dialog's check box ids follow this order too, so moving an entry here alone would tie a box
// to another setting.
constexpr std::array<Switch, kTracksSwitchCount> kSwitches = {
    &TracksRegionType::showChain,      &TracksRegionType::showSourceSelector, &TracksRegionType::showInputSelector,
    &TracksRegionType::minimumFit,     &TracksRegionType::showColorBar,       &TracksRegionType::showEventHeaders,
    &TracksRegionType::showEventNames, &TracksRegionType::showFadeCurves,     &TracksRegionType::showCurvePoints,
};

}  // namespace

TracksRegionChoice TracksRegionChoiceOf(const TracksRegionType& region) {
  TracksRegionChoice choice;
  choice.minHeight = region.minHeight;
  choice.maxHeight = region.maxHeight;
  choice.trackSpace = region.trackSpace;
  choice.controlType = static_cast<int>(region.controlType);
  choice.meterMode = static_cast<int>(region.meterMode);
  for (std::size_t i = 0; i < kSwitches.size(); ++i) choice.switches[i] = region.*kSwitches[i];
  return choice;
}

void StoreTracksRegionChoice(TracksRegionType& region, const TracksRegionChoice& choice) {
  StoreRegionHeightLimits(region, choice.minHeight, choice.maxHeight);
  StoreRegionSetting(region, region.trackSpace, std::clamp<std::int32_t>(choice.trackSpace, kTrackSpaceMin, kTrackSpaceMax));
  // The clamp works on the plain number before the cast, so that the enum gets an index from 0 to
  // 4: a choice of 7 stores 4.
  StoreRegionSetting(region, region.controlType, static_cast<TrackControlType>(std::clamp(choice.controlType, 0, 4)));
  StoreRegionSetting(region, region.meterMode, static_cast<TrackMeterMode>(std::clamp(choice.meterMode, 0, 2)));
  for (std::size_t i = 0; i < kSwitches.size(); ++i) StoreRegionSetting(region, region.*kSwitches[i], choice.switches[i]);
}
