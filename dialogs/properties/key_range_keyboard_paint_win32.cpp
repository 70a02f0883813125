/*
 * Draws the key range keyboard from its inRange flags and origin. PaintKeys lays down the white
 * keys first, in runs of equal state, then the black keys over them, so that order must stay.
 * PaintLabels draws the octave ticks and numbers on its own and depends on no earlier call.
 */
#include <string>

#include "core/system/font.h"
#include "dialogs/properties/key_range_keyboard.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"

namespace {

constexpr ColorValue kBlack = MakeColor(0, 0, 0);
constexpr ColorValue kWhite = MakeColor(255, 255, 255);
constexpr ColorValue kOutOfRangeFace = ThemeColorRef(16);
constexpr ColorValue kLabelColor = ThemeColorRef(19);

// The outlines of the keys outside the range.
ColorValue LineColor() { return DarkenColor(ResolveThemeColor(kOutOfRangeFace), 64); }

// Both ends are inclusive, hence the added 1; the callers pass last pixels, not sizes.
void Column(Painter& painter, int x, int top, int bottom, ColorValue color, const Rect& clip) {
  painter.FillSolidRect({x, top, 1, bottom - top + 1}, color, clip);
}

void Row(Painter& painter, int left, int right, int y, ColorValue color, const Rect& clip) {
  painter.FillSolidRect({left, y, right - left + 1, 1}, color, clip);
}

}  // namespace

void KeyRangeKeyboard::PaintKeys(Painter& painter, const Rect& clip) const {
  const ColorValue line = LineColor();
  const int top = origin.y;
  const int bottom = origin.y + kHeight - 1;
  // White keys in runs of the same state, each in range with a closed
  // black frame.
  int first = 0;
  while (first < kWhiteKeys) {
    const bool in = inRange[static_cast<std::size_t>(NoteOfWhiteKey(first))];
    int last = first;
    while (last + 1 < kWhiteKeys && inRange[static_cast<std::size_t>(NoteOfWhiteKey(last + 1))] == in) ++last;
    // The run's faces without its two outer lines: for the first key alone, offsets 1 to 5.
    const int a = origin.x + kKeyStep * first + 1;
    const int b = origin.x + kKeyStep * last + kKeyStep - 1;
    const ColorValue frame = in ? kBlack : line;
    painter.FillSolidRect({a, top + 1, b - a + 1, kHeight - 2}, in ? kWhite : kOutOfRangeFace, clip);
    Row(painter, a, b, top, frame, clip);
    Row(painter, a, b, bottom, frame, clip);
    // Neighbouring runs differ in state, so a line between two runs borders an in-range one. Only
    // that run draws it, in black; a grey run draws its outer lines just at the keyboard's ends.
    if (first == 0 || in) Column(painter, a - 1, top, bottom, frame, clip);
    if (last == kWhiteKeys - 1 || in) Column(painter, b + 1, top, bottom, frame, clip);
    for (int w = first + 1; w <= last; ++w) Column(painter, origin.x + kKeyStep * w, top + 1, bottom - 1, frame, clip);
    first = last + 1;
  }
  for (int note = 0; note < kNotes; ++note) {
    if (IsWhiteNote(note)) continue;
    // The line between the two white neighbours: note 61 has place 35, so offset 216, and the key
    // covers 215 to 217.
    const int separator = origin.x + kKeyStep * (WhiteIndexOf(note) + 1);
    const Rect key{separator - 1, top, 3, kBlackHeight};
    if (inRange[static_cast<std::size_t>(note)]) {
      painter.FillSolidRect(key, kBlack, clip);
    } else {
      painter.DrawFrame(key, line, clip);
      // The frame leaves a single column open inside. Filling it hides the white keys' separator,
      // which would otherwise show through.
      Column(painter, separator, top + 1, top + kBlackHeight - 2, kOutOfRangeFace, clip);
    }
  }
}

void KeyRangeKeyboard::PaintLabels(Painter& painter, int y, const Rect& clip) const {
  const ColorValue line = LineColor();
  painter.SelectFont(DefaultFont());
  // Eleven octaves start on the keyboard, numbered -2 to 8. The last has only five white keys, but
  // its number is still centred in a full octave's width.
  for (int k = 0; k <= 10; ++k) {
    const int x = origin.x + kOctaveWidth * k;
    Column(painter, x, y, y + 12, line, clip);
    const std::wstring text = std::to_wstring(k - 2);
    const int width = painter.TextWidth(text.c_str(), text.size());
    painter.SetColor(kLabelColor);
    painter.DrawTextAt({x + 1 + (kOctaveWidth - width) / 2, y + 1}, clip, text.c_str(), text.size());
  }
}
