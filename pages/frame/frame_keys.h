#pragma once
// The program-wide keys a project window frame answers that send a command
// through the frame's window, so that a key works as its menu item does.

class EditorProfile;
class EditorProfileList;
class EditorView;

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

// The profile a digit key picks for the editor: the profiles of the list
// that fit it (as its profile bar shows them), counted in list order, "1"
// the first, "9" the ninth and "0" the tenth; none past the last or for
// any other key.
EditorProfile* FittingProfileOfDigit(const EditorProfileList& profiles, const EditorView& editor, int key);

}  // namespace frame_keys
