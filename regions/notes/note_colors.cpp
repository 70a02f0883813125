/*
 * Maps a note's velocity, width and lane to colours using integer arithmetic alone. The functions
 * keep no state, so the pane can call them in any order while painting.
 */
#include "regions/notes/note_colors.h"

#include <algorithm>

#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "regions/notes/note_row_layout.h"

ColorValue NoteFillColor(const ColorSetup& colors, int velocity, bool blend, ColorValue toward) {
  const int v = std::clamp(velocity, 0, 127);
  // The blend weight runs from 96 at velocity 0 to 159 + 96 = 255 at 127, so quiet notes still
  // take on some of the colour.
  if (blend)
    return BlendColors(ResolveThemeColor(colors.timelineFill), ResolveThemeColor(toward), v * 159 / 127 + 96);
  return ResolveThemeColor(colors.GetParamColor(v * 255 / 127));
}

ColorValue NoteEdgeColor(ColorValue fill, int width) {
  const int k = width >= 4 ? 160 : width == 3 ? 120 : 80;
  // With k = 160 a channel of 200 loses 125 and becomes 75.
  const auto channel = [k](int c) { return c - c * k / 255; };
  return static_cast<ColorValue>(channel(RedOf(fill)) | channel(GreenOf(fill)) << 8 | channel(BlueOf(fill)) << 16);
}

ColorValue LaneLineColor(const ColorSetup& colors, ColorValue lane, int note, bool octaveLines) {
  const bool octaveTop = note % 12 == 11;
  return BlendColors(lane, ResolveThemeColor(colors.timelineGrid), octaveTop && octaveLines ? 160 : 80);
}

bool ScaleShadesLane(int scaleMask, int note, bool highlightBlackKeys) noexcept {
  const int mask = scaleMask & 0xFFF;
  if (mask == 0 || mask == 0xFFF) return highlightBlackKeys && IsBlackKey(note);
  return ((mask >> (note % 12)) & 1) == 0;
}
