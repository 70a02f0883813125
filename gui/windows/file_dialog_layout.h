#pragma once
// How the controls of the system's explorer-style file dialog follow its
// size: by control id, each moves or grows by the dialog's growth.

struct ControlShift {
  int dx = 0;  // move right
  int dy = 0;  // move down
  int dw = 0;  // grow wider
  int dh = 0;  // grow taller
  bool IsNone() const { return dx == 0 && dy == 0 && dw == 0 && dh == 0; }
};

// growX, growY: the dialog's size beyond its smallest. isToolbar: the
// control is a "ToolbarWindow32"; parentId: the id of the control's parent.
ControlShift FileDialogControlShift(int controlId, bool isToolbar, int parentId, int growX, int growY);
