#pragma once
// A button of a tool bar: a button with a hint bubble while hovered and an
// optional attention pulse of its icon (the icon opacity).

#include "gui/controls/button_control.h"
#include "gui/hints/tool_button_hint.h"

class ToolButton : public ButtonControl {
 public:
  ToolButton() : toolHint(*this, imageAlpha) {}

  void OnShown(bool shown) override;
  void OnHoverChanged(bool hovered) override;

  ToolButtonHint toolHint;
};
