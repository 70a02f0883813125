#pragma once
// The program-wide keys a project window frame answers that send a command
// through the frame's window, so that a key works as its menu item does.

namespace frame_keys {

inline constexpr int kHelp = 112;  // F1

// The command of a key event (virtual key, key flags), 0 for none: presses
// of Ctrl+I, Ctrl+O, Ctrl+S, Ctrl+Shift+S, Ctrl+Shift+Alt+S and F9 to F12
// (any modifiers), releases of Alt+C, D, F, P, S, V and W. Repeats send
// nothing.
int CommandOfKey(int key, int flags);
// Alt+F opens the project page's File menu; where no page takes it, the
// Start page's File menu opens instead (0 for other commands).
int FallbackCommand(int command);

}  // namespace frame_keys
