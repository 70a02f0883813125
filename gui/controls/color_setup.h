#pragma once
// The user's colour choices and everything painting derives from them: the
// eight theme colours of the palette, eighteen numbered shade sets, the
// parameter and meter gradients, a few single colours and the track colour
// opacities. Read from and written to the [Colors] section of the setup file
// and of colour theme files. GUI thread only; painting reads the fields.

#include <array>
#include <cstdint>

#include "gui/controls/color_arithmetic.h"

class IniFile;

// "No colour" and, where a key allows it, "automatic".
inline constexpr ColorValue kAutomaticColor = 0xFFFFFFFF;

struct ColorSetup {
  // The numbered shade sets (entry 3 of each is its base colour).
  enum ShadeSetNumber : int {
    kPanelShades = 0,
    kSelectionShades = 1,
    kSelectionLightShades = 2,
    kSecondSelectionShades = 3,
    kTimelineShades = 4,
    kTimelineLightShades = 5,
    kPlayShades = 6,
    kPlayLightShades = 7,
    kEditShades = 8,
    kBounceShades = 9,
    kSoloShades = 10,
    kMuteShades = 11,
    kRecordShades = 12,
    kRecordLightShades = 13,
    kPlayOnTimelineShades = 14,
    kPlayOnTimelineLightShades = 15,
    kRecordOnTimelineShades = 16,
    kRecordOnTimelineLightShades = 17,
    kShadeSetCount = 18,
  };
  static constexpr int kBaseShade = 3;
  static constexpr int kGradientSize = 256;
  using Gradient = std::array<ColorValue, kGradientSize>;

  // Every shade FFFFFFFF, so that the first colour given to a set counts as
  // a change; the other colours 0 until the start-up defaults or a load.
  ColorSetup();

  // Percent, 0..100.
  std::uint8_t TrackColorOpacity = 100;
  std::uint8_t TrackHeaderColorOpacity = 20;
  std::uint8_t TrackLaneColorOpacity = 10;
  // Lightness offsets of the group and parameter track colours from the
  // panel background.
  std::int32_t GroupTrackLumOffset = -20;
  std::int32_t ParamTrackLumOffset = 20;
  ColorValue groupTrackColor = 0;
  ColorValue paramTrackColor = 0;
  std::array<ShadeSet, kShadeSetCount> shadeSets{};
  Gradient paramGradient{};
  Gradient meterGradient{};
  ColorValue sliderKnobColor = 0;
  ColorValue timelineFill = 0;
  ColorValue timelineText = 0;
  ColorValue timelineGrid = 0;
  ColorValue trackColor = 0;  // a new track starts with it
  ColorValue overloadColor = 0;

  // What the program starts with before any setup is read, computed from
  // the palette as it stands (the system's colours at start-up).
  void SetStartupDefaults();
  // After a load: the shade sets of the panel, selection and second
  // selection follow the palette entries they are built from.
  void RebuildPaletteShades();

  // Reads the [Colors] keys; only keys present with a value that parses
  // change anything.
  void Load(IniFile& file);
  void Save(IniFile& file) const;

  // set 0..17 (the caller keeps it in range); false when the colour
  // resolves to the set's base colour already (nothing is rebuilt then).
  bool SetColor(int set, ColorValue color);
  bool SetParamColors(ColorValue low, ColorValue high);
  bool SetMeterColors(ColorValue low, ColorValue high);
  // kAutomaticColor takes the panel background's current value.
  bool SetTimelineFill(ColorValue color);

  ColorValue GetParamColor(int index) const { return paramGradient[static_cast<std::size_t>(index)]; }
  ColorValue BaseColor(int set) const { return shadeSets[static_cast<std::size_t>(set)][kBaseShade]; }

 private:
  void RecomputeTrackColors();
  ColorValue TrackColorForOffset(std::int32_t offset) const;
  void SetBlendWithFill(int set, ColorValue color);
};

// The gradient between two colours: entries 0 and 255 the colours as given
// (references stay references), the entries between interpolated linearly
// in hue, saturation and lightness. False (nothing changes) when both ends
// equal the current ones.
bool SetColorGradient(ColorSetup::Gradient& gradient, ColorValue low, ColorValue high);
