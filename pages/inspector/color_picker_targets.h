#pragma once
// What a colour picker can adjust: the track's colour or one of the colours
// of the colour setup. The command ids are also the targets' text ids.

#include <array>
#include <cstdint>

#include "gui/controls/theme_palette.h"

struct ColorSetup;

inline constexpr int kTrackColorTarget = 32885;     // cmd.colorpicker.track
inline constexpr int kFirstColorTarget = 32885;
inline constexpr int kLastColorTarget = 32909;      // cmd.colorpicker.meterhi
inline constexpr int kColorTargetCount = kLastColorTarget - kFirstColorTarget + 1;
inline constexpr ColorValue kNoColor = 0xFFFFFFFF;

bool IsColorTarget(int commandId);

// The current colour of a colour-setup target (palette references as they
// are stored); kNoColor for the track target and for ids outside the list.
ColorValue ReadSetupTargetColor(int target, const ColorSetup& colors, const ThemePalette& palette);
// Stores a colour-setup target's new colour; true when anything changed
// (the caller then re-applies the appearance). kNoColor asks a target for
// its automatic colour where it has one. The palette's own colours take
// only direct colours.
bool WriteSetupTargetColor(int target, ColorValue color, ColorSetup& colors, ThemePalette& palette);
