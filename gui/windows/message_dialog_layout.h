#pragma once
// The layout of the program's message box, in pixels from dialog units:
// an optional icon at the top left, the text beside it and a centred row
// of up to five buttons below.

#include <string>
#include <string_view>
#include <vector>

#include "gui/geometry/rect.h"

inline constexpr int kMessageDialogMaxButtons = 5;

// Pixels per dialog unit, horizontally and vertically.
struct DialogUnitScale {
  double x = 1.0;
  double y = 1.0;
  // n units as pixels, rounded to the nearest.
  int Width(double units) const { return static_cast<int>(x * units + 0.5); }
  int Height(double units) const { return static_cast<int>(y * units + 0.5); }
};

// The text split at every line feed (a carriage return stays in its line):
// an empty text is one empty line, a final line feed adds an empty line.
std::vector<std::wstring> SplitMessageLines(std::wstring_view text);

// A button's width: the label's width plus 14 units, at least 50 units.
int MessageButtonWidth(int labelWidth, const DialogUnitScale& scale);

struct MessageDialogLayout {
  PixelSize client;
  Rect icon;                  // empty without an icon
  std::vector<Rect> buttons;  // in the order added
  Point textOrigin;
};

// buttonWidths: the widths MessageButtonWidth gave; iconSize 0 x 0 for none.
MessageDialogLayout LayOutMessageDialog(const DialogUnitScale& scale, PixelSize textSize, PixelSize iconSize,
                                        const std::vector<int>& buttonWidths);
