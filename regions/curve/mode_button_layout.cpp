/*
 * Works out the rectangles of three joined buttons from plain sizes, without touching a widget.
 * Each measure derives from the button size: 18 gives a margin of 5 and a middle face 20 long.
 */
#include "regions/curve/mode_button_layout.h"

namespace {

constexpr int kDefaultRoundness = 20;  // percent
constexpr std::int32_t kLeftPiece = 1, kRightPiece = 2, kTopPiece = 3, kBottomPiece = 4, kMiddlePiece = 5;

}  // namespace

int ModeButtonCornerRadius(int buttonSize) noexcept { return buttonSize * kDefaultRoundness / 700; }

ModeButtonLayout LayOutModeButtons(int headerWidth, int paneHeight, int buttonSize, int cornerRadius, int slack) {
  ModeButtonLayout layout;
  const int s = buttonSize;
  const int m = 5 * s / 18;
  const int c = s + s / 7;
  const int r = cornerRadius;
  // A header too narrow for one button and its margins gets the default layout, with shown false.
  if (headerWidth < s + 2 * m) return layout;
  layout.shown = true;
  // The final 2 stands for the one-pixel gaps between the faces.
  const int group = 2 * m + 3 * c + 2 * r + 2;
  layout.horizontal = paneHeight < group && headerWidth > group + slack;
  layout.kinds = layout.horizontal ? std::array<std::int32_t, 3>{kLeftPiece, kMiddlePiece, kRightPiece}
                                   : std::array<std::int32_t, 3>{kTopPiece, kMiddlePiece, kBottomPiece};
  int along = m;
  for (int i = 0; i < 3; ++i) {
    const int length = i == 1 ? c : r + c;
    // Outer bounds reach through the margin; inner ones cover the gap, so neighbouring bounds
    // overlap by one pixel.
    const int before = i == 0 ? m : 1;
    const int after = i == 2 ? m : 1;
    if (layout.horizontal) {
      layout.faces[i] = {along, m, length, s};
      layout.bounds[i] = {along - before, 0, length + before + after, s + 2 * m};
    } else {
      layout.faces[i] = {m, along, s, length};
      layout.bounds[i] = {0, along - before, s + 2 * m, length + before + after};
    }
    along += length + 1;
  }
  return layout;
}
