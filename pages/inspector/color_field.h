#pragma once
// The colour picker's two gradients and where a point lies on them: a
// hue/saturation field at lightness 127 (hue left to right, saturation
// from full at the top to none at the bottom) and a lightness strip for one
// hue and saturation. A picker 10 pixels wide or narrower draws nothing
// and takes no presses.

#include <cstdint>

#include "gui/controls/color_arithmetic.h"
#include "gui/geometry/rect.h"

class Bitmap;

inline constexpr std::int32_t kMinimumPickerWidth = 11;
// The two pixel rows between the field and the strip.
inline constexpr std::int32_t kFieldStripGap = 2;

// The field's height: 61 for small buttons, else 3B made odd.
std::int32_t ColorFieldHeight(std::int32_t buttonSize);
// The strip's height: B made odd.
std::int32_t LightnessStripHeight(std::int32_t buttonSize);
std::int32_t ColorPickerHeight(std::int32_t buttonSize);

// 24-bit bitmaps; an empty bitmap when the width is below kMinimumPickerWidth.
void MakeColorField(Bitmap& bitmap, std::int32_t width, std::int32_t height);
void MakeLightnessStrip(Bitmap& bitmap, std::int32_t width, std::int32_t height, int hue, int saturation);

// The hue and saturation at a point of the field (clamped into it) and the
// lightness at a column of the strip; the width is at least kMinimumPickerWidth.
void FieldColorAt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t fieldHeight, HslColor& color);
int StripLightnessAt(std::int32_t x, std::int32_t width);

// The centres of the two markers for a colour.
Point FieldMarker(const HslColor& color, std::int32_t width, std::int32_t fieldHeight);
std::int32_t StripMarkerX(const HslColor& color, std::int32_t width);
