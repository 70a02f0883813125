/*
 * Passes show and hover changes to the base button, then the hint.
 */
#include "gui/controls/tool_button.h"

void ToolButton::OnShown(bool shown) {
  ButtonControl::OnShown(shown);
  toolHint.OnShown(shown);
}

void ToolButton::OnHoverChanged(bool hovered) {
  ButtonControl::OnHoverChanged(hovered);
  toolHint.OnHoverChanged(hovered);
}
