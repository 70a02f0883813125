#pragma once
// The three mode buttons of a Curve or Velocity pane's header as children
// of the pane: placed by LayOutModeButtons, removed from the pane while the
// header is too narrow, each showing its state as pressed.

#include <array>
#include <cstdint>

#include "gui/controls/button_control.h"

class Widget;

class ModeButtons {
 public:
  // The buttons' ids and icons, first to last.
  ModeButtons(const std::array<std::int32_t, 3>& ids, const std::array<Bitmap*, 3>& icons);

  // Lays the buttons out in the pane (attaching or detaching them).
  void Layout(Widget& pane, int headerWidth, int paneHeight, int buttonSize, int slack);
  // The pressed look of each button; repaints the ones that changed.
  void ShowPressed(const std::array<bool, 3>& pressed);
  // The index of the button that sent an event (its data1), or -1.
  int IndexOf(std::uintptr_t sender) const noexcept;
  ButtonControl& Button(int index) { return buttons_[static_cast<std::size_t>(index)]; }
  bool Attached() const noexcept { return attached_; }

 private:
  std::array<ButtonControl, 3> buttons_;
  bool attached_ = false;
};
