#pragma once
// Where the three mode buttons of a Curve or Velocity pane's header go: a
// joined group of three faces starting at the margin, laid across the
// header when the pane is too low for a column and the header wide enough,
// else down it. The ends of the group are longer by the corner radius.

#include <array>
#include <cstdint>

#include "gui/widgets/widget.h"

struct ModeButtonLayout {
  bool shown = false;
  bool horizontal = false;
  std::array<Rect, 3> faces{};
  std::array<Rect, 3> bounds{};
  // The face kinds: left, middle, right pieces across; top, middle, bottom
  // pieces down.
  std::array<std::int32_t, 3> kinds{};
};

// headerWidth: the header column's width (at most the pane's width minus
// the scroll-bar size); slack: how much wider than the group the header
// must be for the buttons to lie across it.
ModeButtonLayout LayOutModeButtons(int headerWidth, int paneHeight, int buttonSize, int cornerRadius, int slack);

// The corner radius of a button size at the default roundness.
int ModeButtonCornerRadius(int buttonSize) noexcept;
