#pragma once
// The flag of a ruler event: a seven-row label strip at the top whose
// slanted feet run down to the bottom of the rectangle, drawn in the seven
// shades (-3 darkest .. +3 lightest) of one colour set. The feet narrow by
// one pixel every two rows from the top to their slope's width at the
// bottom row, as the flag's hit test takes them.
//
// The shape is planned as a list of fills of one shade each, so that its
// geometry can be checked without a device, and drawn by painting them in
// order (later fills over earlier ones).

#include <array>
#include <cstdint>
#include <vector>

#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"

class Painter;

struct FlagFill {
  Rect rect;
  int shade = 0;  // -3 .. +3
  bool operator==(const FlagFill&) const noexcept = default;
};

struct FlagShape {
  Rect rect;
  int labelWidth = 0;
  int leftSlope = 0;
  int rightSlope = 0;
  // The label's gradient rows and the lines over a wide left foot.
  bool bevel = false;
};

// The fills of a flag clipped to the clip rectangle, in painting order.
void PlanFlag(const FlagShape& flag, const Rect& clip, std::vector<FlagFill>& fills);

// Shades -3 .. +3 at indices 0 .. 6.
using FlagShades = std::array<ColorValue, 7>;
void DrawFlag(Painter& painter, const FlagShape& flag, const FlagShades& shades, const Rect& clip);
