/*
 * Holds the one set of application services that timeline panes read, with fallbacks for the
 * colours and the clock. SetTimelineServices replaces the whole set at once. The other functions
 * look it up on each call, so they follow a replacement.
 */
#include "editor/view/timeline_services.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"

namespace {

TimelineServices& Services() {
  static TimelineServices services;
  return services;
}

}  // namespace

void SetTimelineServices(TimelineServices services) { Services() = std::move(services); }

const TimelineServices& GetTimelineServices() noexcept { return Services(); }

const ColorSetup& TimelineColors() {
  if (Services().colors != nullptr) return *Services().colors;
  // Built on the first call that finds no colours set, then reused.
  static const ColorSetup startup = [] {
    ColorSetup colors;
    colors.SetStartupDefaults();
    colors.RebuildPaletteShades();
    return colors;
  }();
  return startup;
}

std::uint32_t ShadeOf(int colorSet, int shade) {
  const ColorSetup& colors = TimelineColors();
  const int set = std::clamp(colorSet, 0, ColorSetup::kShadeSetCount - 1);
  const int index = std::clamp(shade + ColorSetup::kBaseShade, 0, 6);
  return ResolveThemeColor(colors.shadeSets[static_cast<std::size_t>(set)][static_cast<std::size_t>(index)]);
}

std::uint32_t NowMs() {
  if (Services().nowMs) return Services().nowMs();
  using namespace std::chrono;
  // The 32-bit count wraps after about 49.7 days, so take intervals by unsigned subtraction.
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
