#pragma once
// The toolkit's plain text widget: a text with its font, colour and
// alignment flags (those of Painter::DrawText), over an optional background
// colour and an optional image (drawn as it is when exactly the label's
// size, else tiled from the label's place in the window).

#include <cstdint>
#include <string>

#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget.h"

class Bitmap;
class Font;

class TextLabel : public Widget {
 public:
  TextLabel() = default;
  ~TextLabel() override = default;

  // Takes the size of the text word-wrapped to the width (0: not wrapped).
  void SizeToText(std::int32_t wrapWidth);
  void Paint(Painter& painter, const Rect& clip) override;

  std::wstring text;
  std::uint32_t textFlags = 0;
  ColorValue textColor = 0xFFFFFFFF;  // none: no text drawn
  const Font* font = nullptr;         // none: the default GUI font
  Bitmap* image = nullptr;
  ColorValue backgroundColor = 0xFFFFFFFF;
  std::uint8_t backgroundAlpha = 255;
};
