/*
 * Converts a mixer region's stored settings into the plain numbers and switches of a
 * MixerRegionChoice, and back again. Docks and the fader mode travel as the numeric value of their
 * enumeration, while the pan control travels as a position in the table below. Reading copies the
 * numbers as they are; the bounds are applied on the way back. The region passed in is the only
 * state the two functions share.
 */
#include "regions/mixer/mixer_region_choice.h"

#include <algorithm>
#include <array>

#include "editor/profiles/region_height_limits.h"

namespace {

// The control types of the dialog's list, in item order.
constexpr std::array<MixerControlType, 3> kControlItems = {MixerControlType::kDial, MixerControlType::kSliderPopup,
                                                           MixerControlType::kSliderReadout};

// An item of -1 becomes 0 and an item of 7 becomes 2, so the cast only receives 0 to 2.
MixerDockMode DockOf(int item) { return static_cast<MixerDockMode>(std::clamp(item, 0, 2)); }

}  // namespace

MixerRegionChoice MixerRegionChoiceOf(const MixerRegionType& region) {
  const MixerSettings& s = region.settings;
  MixerRegionChoice choice;
  choice.minHeight = region.minHeight;
  choice.maxHeight = region.maxHeight;
  choice.minMeterHeight = s.minMeterHeight;
  choice.masterDock = static_cast<int>(s.masterDockMode);
  choice.busDock = static_cast<int>(s.busDockMode);
  choice.faderMode = static_cast<int>(s.faderMode);
  const auto item = std::find(kControlItems.begin(), kControlItems.end(), s.controlType);
  choice.controlItem = item != kControlItems.end() ? static_cast<int>(item - kControlItems.begin()) : -1;
  choice.titleBar = s.titleBar;
  choice.scrollbarAlways = s.scrollbarAlways;
  choice.focusFrame = s.focusFrame;
  return choice;
}

void StoreMixerRegionChoice(MixerRegionType& region, const MixerRegionChoice& choice) {
  MixerSettings& s = region.settings;
  StoreRegionHeightLimits(region, choice.minHeight, choice.maxHeight);
  StoreRegionSetting(region, s.minMeterHeight, std::clamp<std::int32_t>(choice.minMeterHeight, 0, kMixerNumberLimit));
  StoreRegionSetting(region, s.masterDockMode, DockOf(choice.masterDock));
  StoreRegionSetting(region, s.busDockMode, DockOf(choice.busDock));
  StoreRegionSetting(region, s.faderMode, static_cast<MixerFaderMode>(std::clamp(choice.faderMode, 0, 2)));
  // The range test comes before the cast to size_t, where -1 would turn into a huge index.
  if (choice.controlItem >= 0 && choice.controlItem < static_cast<int>(kControlItems.size()))
    StoreRegionSetting(region, s.controlType, kControlItems[static_cast<std::size_t>(choice.controlItem)]);
  StoreRegionSetting(region, s.titleBar, choice.titleBar);
  StoreRegionSetting(region, s.scrollbarAlways, choice.scrollbarAlways);
  StoreRegionSetting(region, s.focusFrame, choice.focusFrame);
}
