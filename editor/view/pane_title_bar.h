#pragma once
// The title bar some panes carry above their content (the Mixer and
// Embedded Editor panes): as high as the button size makes it, a vertical
// gradient darker toward its top with a dark bottom line, and a title in
// the normal font; focused panes show it in the selection colours.

#include <cstdint>
#include <string_view>

#include "gui/geometry/rect.h"

class Painter;

// 16 pixels at the button size 21, in proportion to it.
std::int32_t PaneTitleBarHeight();
// Where the title starts: 5 pixels at the button size 18, in proportion.
std::int32_t PaneTitleIndent();

// How much row `row` of a title bar `height` pixels high is darkened (out
// of 255): 24 at the top down to none at the second-last row, 24 again on
// the last. A bar of at most 2 pixels is flat (0 everywhere).
int TitleBarRowDarkening(int row, int height);

struct PaneTitleBar {
  int width = 0;
  int height = 0;
  bool focused = false;
  // Filled with the base colour only (while its drag runs).
  bool flat = false;
  // Where the title starts.
  int indent = 0;
  std::wstring_view title;
};

void PaintPaneTitleBar(Painter& painter, const PaneTitleBar& bar, const Rect& clip);
