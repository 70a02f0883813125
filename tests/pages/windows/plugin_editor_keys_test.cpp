// The keys of a plug-in editor window that the plug-in leaves alone.
#include <gtest/gtest.h>

#include "pages/windows/plugin_editor_keys.h"

namespace {

// Each flag is a bit of its own, so a row can join several: kShift | kRepeat is 9. The values have
// to match the bits that PluginEditorKeyFor tests.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kRepeat = 8, kKeypad = 0x10, kRelease = 0x20;

// A row with command 0 and hide false expects the key to be left alone. The modifiers do not act
// alike for all keys: Ctrl turns Q from 33444 into 33340, yet the space bar gives 33441 with or
// without it.
TEST(PluginEditorKeysTest, TransportKeysHideAndRepeats) {
  const struct {
    int key, flags, command;
    bool hide;
  } cases[] = {
      {'Q', 0, 33444, false},
      {'Q', kRepeat, 33444, false},  // held down keeps rewinding
      {'Q', kShift, 33446, false},
      {'W', 0, 33445, false},
      {'W', kShift | kRepeat, 33447, false},
      {'Q', kCtrl, 33340, false},
      {'Q', kCtrl | kRepeat, 0, false},  // Ctrl+Q does not repeat
      {'W', kCtrl, 33341, false},
      {'Q', kCtrl | kShift, 0, false},
      {'Q', kRelease, 0, false},
      {' ', 0, 33441, false},
      {' ', kCtrl | kAlt | kShift, 33440, false},
      {' ', kCtrl, 33441, false},
      {' ', kRelease, 0, false},
      {0x0D, kKeypad, 33443, false},
      {0x0D, 0, 0, false},
      {0x60, kKeypad, 33442, false},
      {'E', 0, 0, true},
      {'E', kShift, 0, false},
      {'E', kRepeat, 0, false},
      {'X', 0, 0, false},
  };
  for (const auto& c : cases) {
    const PluginEditorKey key = PluginEditorKeyFor(c.key, c.flags);
    // The key is streamed as an int, so a failing 'Q' row prints 81.
    EXPECT_EQ(key.command, c.command) << c.key << " flags " << c.flags;
    EXPECT_EQ(key.hide, c.hide) << c.key << " flags " << c.flags;
  }
}

}  // namespace
