#pragma once
// The strip along the top of a project window frame: the product, Setup and
// Window menu buttons and, only while the window is maximised, the
// auto-hide, minimise, restore and close buttons at its right end. The
// chosen menu command goes through the window's command route.

#include <array>
#include <cstdint>

#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"

class MenuBarPanel : public Widget {
 public:
  static constexpr std::int32_t kProductMenu = 65537;
  static constexpr std::int32_t kSetupMenu = 65539;
  static constexpr std::int32_t kWindowMenu = 65541;
  static constexpr std::int32_t kAutoHide = 65543;
  static constexpr std::int32_t kMinimize = 65544;
  static constexpr std::int32_t kRestore = 65545;
  static constexpr std::int32_t kClose = 65546;
  enum Button { kProductButton, kSetupButton, kWindowButton, kAutoHideButton, kMinimizeButton, kRestoreButton,
                kCloseButton, kButtonCount };

  MenuBarPanel();
  ~MenuBarPanel() override;

  void OnResized() override;
  bool HandleEvent(WidgetEvent& event) override;
  // The menu of a menu button's id below that button; other ids do nothing.
  void ShowMenu(std::int32_t menuId);
  // The auto-hide button's pinned image while auto-hide is on.
  void ShowAutoHide(bool on);

  ButtonControl& ButtonAt(Button button) { return buttons_[button]; }
  bool WindowButtonsShown() const { return buttons_[kCloseButton].Parent() != nullptr; }

 private:
  std::array<ButtonControl, kButtonCount> buttons_;
};

// Builds the menu of the id, runs it below the button and gives the chosen
// command, 0 when nothing was chosen (windows tree; 0 elsewhere).
struct FrameMenuState;
int RunFrameMenu(ButtonControl& button, int menuId, const FrameMenuState& state);
