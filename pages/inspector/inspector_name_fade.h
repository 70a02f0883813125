#pragma once
// The fade-in of an object's name in an object panel's header after the
// object reported activity (a plug-in loaded its program, a preset took new
// data): the name starts in the panel's background and reaches its own
// colour a second later.

#include <cstdint>

#include "gui/controls/theme_palette.h"

inline constexpr std::uint32_t kNameFadeMs = 1000;

// How far (0..255) towards the background the name is drawn `elapsedMs`
// after the activity; 0 from kNameFadeMs on.
int NameFadeInAmount(std::uint32_t elapsedMs);

// A header name's colour: the text colour moved `fade` (0..255; 192 for an
// inherited object) towards the background, then `fadeIn` (0..255) further.
ColorValue HeaderNameColor(ColorValue text, ColorValue background, int fade, int fadeIn);
