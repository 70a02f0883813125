#pragma once
// What a key pressed in a plug-in editor window does when the plug-in
// leaves it: a transport command on the editor in front, hiding the
// window, or nothing. Flags: 1 Shift, 2 Ctrl, 4 Alt, 8 repeat, 0x10 keypad,
// 0x20 release.

struct PluginEditorKey {
  int command = 0;  // 0: none
  bool hide = false;
};

PluginEditorKey PluginEditorKeyFor(int virtualKey, int keyFlags);
