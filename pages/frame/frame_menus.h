#pragma once
// The three menus of the project window's menu bar: the product menu, the
// Setup menu and the Window menu, built item by item with their command ids.

#include <cstdint>
#include <string>

class MenuBuilder;

inline constexpr int kProductMenuId = 65537;
inline constexpr int kSetupMenuId = 65539;
inline constexpr int kWindowMenuId = 65541;

struct FrameMenuState {
  // The About item's text, the product name already in it.
  std::wstring aboutText;
  bool linkProjectWindows = true;
  int currentScreen = 0;  // 0..3
};

// Builds the menu of the id into the builder; false (nothing built) for any
// other id.
bool BuildFrameMenu(MenuBuilder& menu, int menuId, const FrameMenuState& state);
