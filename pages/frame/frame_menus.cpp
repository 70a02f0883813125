/*
 * Turns a menu id into an ordered run of items and separators in the caller's builder.
 * BuildFrameMenu picks the menu, and AddItems appends the listed ids in order. An id of 0 stands
 * for a separator, so no command in these lists may have the id 0.
 */
#include "pages/frame/frame_menus.h"

#include <initializer_list>

#include "pages/frame/frame_command_ids.h"
#include "gui/windows/menu_builder.h"

namespace {

constexpr int kSeparator = 0;

void AddItems(MenuBuilder& menu, std::initializer_list<int> ids) {
  for (const int id : ids) {
    if (id == kSeparator) {
      menu.AddSeparator();
    } else {
      menu.AddItem(id);
    }
  }
}

}  // namespace

bool BuildFrameMenu(MenuBuilder& menu, int menuId, const FrameMenuState& state) {
  using namespace frame_commands;
  switch (menuId) {
    case kProductMenuId:
      // Added apart from the list because its text comes from the state, not from the id alone.
      menu.AddItemText(kAbout, state.aboutText);
      AddItems(menu, {kSeparator, kGuide, kKeyShortcuts, kReleaseHistory, kSeparator, kWebSite, kCommunity,
                      kVideoChannel, kSeparator, kExit});
      return true;
    case kSetupMenuId:
      AddItems(menu, {kResetMidi, kSeparator, kInterfaces, kPreferences, kColors, kFavorites, kProfiles, kWindows,
                      kSeparator, kRestoreDefault, kRestoreDefaultProfiles, kSeparator, kLoadColorTheme,
                      kSaveColorTheme, kSeparator, kLoadSetup, kSaveSetup, kSeparator, kExploreSetupFolder});
      return true;
    case kWindowMenuId:
      AddItems(menu, {kProjectWindow, kLinkProjectWindows, kSeparator, kInspectorWindow, kBrowserWindow,
                      kHelpWindow, kSeparator, kScreen1, kScreen1 + 1, kScreen1 + 2, kScreen1 + 3});
      menu.CheckItem(kLinkProjectWindows, state.linkProjectWindows);
      // Relies on the four screen commands having consecutive ids. With currentScreen 2 only
      // kScreen1 + 2 is checked; a value outside 0 to 3 checks none.
      for (int screen = 0; screen < 4; ++screen) menu.CheckItem(kScreen1 + screen, screen == state.currentScreen);
      return true;
    default:
      return false;
  }
}
