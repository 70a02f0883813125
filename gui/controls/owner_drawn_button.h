#pragma once
// An owner-drawn push button (windows tree): an image (another one while
// pressed) and the caption, drawn by the wrapper. A toggle button keeps its
// pressed state against the system's own highlighting; a button with the
// command on press sends its command when pressed, not when released.

#include "gui/controls/control_wrapper.h"

class Bitmap;

class OwnerDrawnButton : public ControlWrapper {
 public:
  explicit OwnerDrawnButton(int controlId = 0, std::uint32_t flags = 0)
      : ControlWrapper(kControlPushButton, controlId, flags) {}

  void Attach(void* hwnd) override;
  void SetPressed(bool pressed);
  void SetChecked(bool checked) override { SetPressed(checked); }
  bool IsPressed() const { return (Flags() & kControlPressed) != 0; }
  bool Draw(void* drawItemStruct);
  bool DrawItem(void* drawItemStruct) override { return Draw(drawItemStruct); }

  Bitmap* image = nullptr;         // not owned
  Bitmap* pressedImage = nullptr;  // not owned
  bool settingState = false;       // the wrapper itself sends BM_SETSTATE
};
