#pragma once
// What a section header of the inspector shows: its label ("Track:",
// "Device:", ...) from the gap, half faded, and, at the label column, the
// name of the track or of the assigned object, faded by nameFade (0: in the
// text colour, 192: three quarters of the way to the background).

#include <cstdint>
#include <string_view>

#include "gui/geometry/rect.h"

class Font;
class Painter;

struct SectionHeaderText {
  const Font* font = nullptr;
  std::int32_t gap = 5;
  std::int32_t column = 50;
  std::wstring_view label;
  std::wstring_view name;  // empty: none
  int nameFade = 0;
};

void PaintSectionHeader(Painter& painter, const Rect& face, const Rect& clip, const SectionHeaderText& text);
