// The program-wide keys of the project window frame that send commands (the
// frame's answers are among its project pages' tests).
#include "pages/frame/frame_keys.h"

#include <gtest/gtest.h>

#include "gui/widgets/widget_event.h"
#include "pages/frame/frame_command_ids.h"
#include "pages/frame/menu_bar_panel.h"

namespace {

using frame_keys::CommandOfKey;

constexpr int kShift = kKeyShift, kCtrl = kKeyCtrl, kAlt = kKeyAlt, kRepeat = kKeyRepeat, kUp = kKeyReleased;

// A row passes only if key and flags match exactly, and 0 means no command. Ctrl+O counts on the
// press but not on a repeat or release, whereas Alt+W opens its menu on the release and gives 0 on
// the press. Key 123 lies three past key 120, so it gives kScreen1 + 3 even with Ctrl, Shift and
// Alt down.
TEST(FrameKeys, KeysThatSendCommands) {
  const struct {
    int key;
    int flags;
    int command;
  } cases[] = {
      {'O', kCtrl, frame_commands::kOpenProject},
      {'S', kCtrl | kShift | kAlt, frame_commands::kSaveAllChanges},
      {'S', kCtrl, 32921},
      {'S', kCtrl | kShift, 32951},
      {'I', kCtrl, 32930},
      {'O', kCtrl | kRepeat, 0},
      {'O', kCtrl | kUp, 0},
      {'O', 0, 0},
      {'O', kCtrl | kShift, 0},
      {120, 0, frame_commands::kScreen1},
      {123, kCtrl | kShift | kAlt, frame_commands::kScreen1 + 3},
      {121, kRepeat, 0},
      {'W', kAlt | kUp, MenuBarPanel::kWindowMenu},
      {'P', kAlt | kUp, MenuBarPanel::kProductMenu},
      {'S', kAlt | kUp, MenuBarPanel::kSetupMenu},
      {'F', kAlt | kUp, 65601},
      {'W', kAlt, 0},
      {'W', kAlt | kCtrl | kUp, 0},
      {'1', 0, 0},
      {112, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandOfKey(c.key, c.flags), c.command) << "key " << c.key << " flags " << c.flags;
  // 65601 is what releasing Alt+F gives above; a command without a fallback, such as the window
  // menu's, gives 0.
  EXPECT_EQ(frame_keys::FallbackCommand(65601), 65594);
  EXPECT_EQ(frame_keys::FallbackCommand(MenuBarPanel::kWindowMenu), 0);
}

}  // namespace
