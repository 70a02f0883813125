#include "regions/mixer/mixer_region_choice.h"

#include <algorithm>
#include <array>

#include "editor/profiles/region_height_limits.h"

namespace {

// The control types of the dialog's list, in item order.
constexpr std::array<MixerControlType, 3> kControlItems = {MixerControlType::kDial, MixerControlType::kSliderPopup,
                                                           MixerControlType::kSliderReadout};

template <class T>
void Store(MixerRegionType& region, T& setting, T value) {
  if (setting == value) return;
  setting = value;
  region.Changed.Emit();
}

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
  Store(region, s.minMeterHeight, std::clamp<std::int32_t>(choice.minMeterHeight, 0, kMixerNumberLimit));
  Store(region, s.masterDockMode, DockOf(choice.masterDock));
  Store(region, s.busDockMode, DockOf(choice.busDock));
  Store(region, s.faderMode, static_cast<MixerFaderMode>(std::clamp(choice.faderMode, 0, 2)));
  if (choice.controlItem >= 0 && choice.controlItem < static_cast<int>(kControlItems.size()))
    Store(region, s.controlType, kControlItems[static_cast<std::size_t>(choice.controlItem)]);
  Store(region, s.titleBar, choice.titleBar);
  Store(region, s.scrollbarAlways, choice.scrollbarAlways);
  Store(region, s.focusFrame, choice.focusFrame);
}
