// Where the inspector's parts go: the top bar with the options button and
// the joined group of toggles, then the colour picker, then the rack.
#include <algorithm>

#include "pages/inspector/color_field.h"
#include "pages/inspector/track_inspector.h"

TrackInspectorLayout PlanTrackInspector(PixelSize page, std::int32_t b, const std::array<std::int32_t, 4>& labelWidths,
                                        bool hasTrack, std::int32_t rackContentHeight,
                                        const TrackInspectorSettings& settings) {
  const std::int32_t g = b * 5 / 18;
  const std::int32_t w = page.width;
  const std::int32_t h = page.height;
  TrackInspectorLayout plan;
  plan.topBar = {0, 0, w, b + 2 * g};
  plan.optionsButton = {g, g, b, b};
  std::int32_t x = 3 * g + b;
  for (std::size_t i = 0; i < plan.toggles.size(); ++i) {
    const std::int32_t width = i == 0 ? std::max(36, b * 3 / 2) : labelWidths[i] + b;
    plan.toggles[i] = {x, g, width, b};
    x += width + 1;
  }
  std::int32_t y = plan.topBar.Bottom();
  if (settings.showColorPicker && hasTrack) {
    plan.pickerShown = true;
    plan.picker = {g, y + g + 1, w - 2 * g, ColorPickerHeight(b)};
    y = plan.picker.Bottom() + g;
  }
  if (settings.showRack && hasTrack && h - g - y >= kMinimumRackHeight) {
    std::int32_t height = std::max(rackContentHeight, 0);
    // The lists below take what the rack leaves; without them the rack
    // runs to the page bottom.
    if (settings.showLists && settings.rackHeight < height) height = std::min(settings.rackHeight, h - g - y);
    if (y + height >= h || !settings.showLists) height = std::max(4 * g, h - y);
    plan.rackShown = true;
    plan.rack = {0, y, w, height};
    y = plan.rack.Bottom() + g;
  }
  if (settings.showLists && hasTrack && h - y >= 1) {
    plan.listsShown = true;
    plan.listsTop = plan.pickerShown || plan.rackShown ? y - g : y + 1 - g;
  }
  return plan;
}
