#pragma once
// Text sizes for hints and labels: a text word-wrapped to a width (0: not
// wrapped) and a font's line height, in the given font or, without one,
// the program's default GUI font. The host tree, which has no fonts,
// answers with a fixed cell of 7 x 16 pixels per character.

#include <cstdint>
#include <string>

#include "gui/geometry/rect.h"

class Font;

PixelSize MeasureWrappedTextIn(const Font* font, const std::wstring& text, std::int32_t wrapWidth);
std::int32_t LineHeightOf(const Font* font);
