/*
 * Computes the button rectangles by plain arithmetic from the bar's size and the label widths.
 * Neighbouring faces stand one pixel apart and their bounds share that pixel.
 */
#include "pages/frame/menu_bar_layout.h"

#include <algorithm>

MenuBarLayout PlanMenuBar(const MenuBarLayoutInput& in) {
  MenuBarLayout out;
  const std::int32_t H = in.height;
  const std::int32_t g = in.gap;
  const auto widthOf = [&](int i) { return in.labelWidths[static_cast<std::size_t>(i)] + in.buttonSize + in.textPadding; };

  const std::int32_t w1 = widthOf(0);
  out.menus[0] = {{g, 0, w1, H}, {0, 0, g + w1 + 1, H}};
  // With g 5 and w1 60 the first face covers 5 to 64, its bound ends with pixel 65 and the second
  // face starts at 66.
  const std::int32_t x2 = g + w1 + 1;
  const std::int32_t w2 = widthOf(1);
  out.menus[1] = {{x2, 0, w2, H}, {x2 - 1, 0, w2 + 2, H}};
  const std::int32_t x3 = x2 + w2 + 1;
  const std::int32_t w3 = widthOf(2);
  out.menus[2] = {{x3, 0, w3, H}, {x3 - 1, 0, w3 + g + 1, H}};

  out.windowButtons = in.maximized;
  if (in.maximized) {
    // Width 1000 and height 21 give s 27: close at 973, restore at 945, minimise at 917, auto-hide
    // at 889.
    const std::int32_t s = std::max(H, 27);
    const std::int32_t closeX = in.width - s;
    out.window[3] = {{closeX, 0, s, H}, {closeX - 1, 0, s + 1, H}};
    const std::int32_t restoreX = closeX - s - 1;
    out.window[2] = {{restoreX, 0, s, H}, {restoreX - 1, 0, s + 2, H}};
    const std::int32_t minimizeX = restoreX - s - 1;
    out.window[1] = {{minimizeX, 0, s, H}, {minimizeX - 1, 0, s + 2, H}};
    const std::int32_t autoHideX = minimizeX - s - 1;
    out.window[0] = {{autoHideX, 0, s, H}, {autoHideX - g, 0, s + g + 1, H}};
  }
  return out;
}
