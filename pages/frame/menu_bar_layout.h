#pragma once
// Where the menu bar puts its buttons: the three menu buttons from the left,
// their shadow margins touching, and in a maximised window the auto-hide,
// minimise, restore and close buttons from the right.

#include <array>
#include <cstdint>

#include "gui/geometry/rect.h"

struct MenuBarButtonPlace {
  Rect face;
  Rect bound;
};

struct MenuBarLayout {
  std::array<MenuBarButtonPlace, 3> menus;
  bool windowButtons = false;
  // Auto-hide, minimise, restore, close.
  std::array<MenuBarButtonPlace, 4> window;
};

struct MenuBarLayoutInput {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t buttonSize = 21;  // B
  std::int32_t gap = 5;          // g
  std::int32_t textPadding = 0;  // P
  std::array<std::int32_t, 3> labelWidths{};
  bool maximized = false;
};

MenuBarLayout PlanMenuBar(const MenuBarLayoutInput& in);
