#pragma once
// Text sizes for hints and labels: a text word-wrapped to a width (0: not
// wrapped) and a font's line height, in the given font or, without one,
// the program's default GUI font. The windows tree measures with GDI; the
// host tree, which has no fonts, and tests that install it answer with a
// fixed cell per character.

#include <cstdint>
#include <string>

#include "gui/geometry/rect.h"

class Font;

PixelSize MeasureWrappedTextIn(const Font* font, const std::wstring& text, std::int32_t wrapWidth);
std::int32_t LineHeightOf(const Font* font);

// Fixed cells of 7 x 16 pixels, wrapped between any two characters.
PixelSize MeasureInCells(const std::wstring& text, std::int32_t wrapWidth);
inline constexpr std::int32_t kTextCellHeight = 16;
// While set, every measure is made in cells.
void SetCellTextMetrics(bool cells) noexcept;
bool UsesCellTextMetrics() noexcept;
