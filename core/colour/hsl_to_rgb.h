#pragma once
// The integer HSL-to-RGB conversion shared by the user interface and the
// model: hue on a circle of 256 steps, saturation and lightness 0..255. The
// result is 0x00BBGGRR.

#include <cstdint>

std::uint32_t HslToRgb(int hue, int saturation, int lightness);
