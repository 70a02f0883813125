#pragma once
// What the Colors dialog edits, apart from its controls: the twenty colour
// rows (eight theme palette entries and twelve colours of the colour
// setup), the two gradations, the three track colour opacities and the two
// luminance offsets; how they are read from the palette and the colour
// setup, and the colour setup built from them when the user applies.

#include <array>
#include <cstdint>

#include "gui/controls/color_setup.h"

enum class ColorRowSource : std::uint8_t {
  kPalette,  // a theme palette entry
  kSliderKnob,
  kTimelineFill,
  kTimelineText,
  kTimelineGrid,
  kTrack,
  kPlay,
  kEdit,
  kBounce,
  kSolo,
  kMute,
  kRecord,
  kOverload,
};

struct ColorRow {
  int fieldId;
  int buttonId;
  ColorRowSource source;
  int paletteEntry;  // for kPalette
};

inline constexpr int kColorRowCount = 20;
// In dialog order.
extern const std::array<ColorRow, kColorRowCount> kColorRows;

struct ColorDialogValues {
  // Plain colours, or kAutomaticColor for a colour derived from others.
  std::array<ColorValue, kColorRowCount> rows{};
  ColorValue paramLow = 0, paramHigh = 0;
  ColorValue meterLow = 0, meterHigh = 0;
  int trackOpacity = 100;
  int headerOpacity = 20;
  int laneOpacity = 10;
  int groupLuminance = -20;
  int paramLuminance = 20;
};

// The rows resolved through the palette; the gradation ends as stored.
ColorDialogValues ReadColorDialogValues(const ColorSetup& setup);

// Writes the plain palette rows into the palette, then builds a colour
// setup from the values, deriving the automatic colours as a load of the
// [Colors] keys does.
ColorSetup ApplyColorDialogValues(const ColorDialogValues& values);
