#pragma once
// What a section header of the inspector shows: its label ("Track:",
// "Device:", ...) from the gap, half faded, and, at the label column, the
// name of the track or of the assigned object (after the object's icon),
// faded by nameFade (0: in the text colour, 192: three quarters of the way
// to the background); and the body below it.

#include <cstdint>
#include <string_view>

#include "gui/geometry/rect.h"

class Bitmap;
class Font;
class Painter;
class Widget;

struct SectionHeaderText {
  const Font* font = nullptr;
  std::int32_t gap = 5;
  std::int32_t column = 50;
  std::wstring_view label;
  std::wstring_view name;  // empty: none
  int nameFade = 0;
  // The fade-in after the object's activity (0..255 further towards the
  // background).
  int nameFadeIn = 0;
  // The object's icon before its name (none: the name at the column),
  // faint (64) for an inherited object.
  const Bitmap* icon = nullptr;
  std::uint8_t iconAlpha = 255;
};

void PaintSectionHeader(Painter& painter, const Rect& face, const Rect& clip, const SectionHeaderText& text);

// A section panel's body: the panel background with a slightly darker top
// line and, while the panel's list has the keyboard focus, a two-pixel
// frame in the selection colour two pixels outside it.
void PaintSectionBody(Painter& painter, std::int32_t width, std::int32_t height, const Rect& clip, const Widget& panel,
                      const Widget& list);
