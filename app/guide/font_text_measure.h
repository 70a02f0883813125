#pragma once
// The size of text word-wrapped to a width in a font, measured on a memory
// device context (windows tree; GUI thread only).

#include <cstdint>
#include <string_view>

#include "gui/geometry/rect.h"

class Font;

// Null: the toolkit's default font.
PixelSize MeasureWrappedInFont(const Font* font, std::wstring_view text, std::int32_t width);
