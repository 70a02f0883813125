/*
 * Keeps three button controls in step with the computed layout, attaching them to the pane when
 * they fit and detaching them when they do not. The attached_ flag makes each change of parent
 * happen once, however often Layout runs.
 */
#include "regions/curve/mode_buttons.h"

#include "regions/curve/mode_button_layout.h"

ModeButtons::ModeButtons(const std::array<std::int32_t, 3>& ids, const std::array<Bitmap*, 3>& icons) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i].id = ids[i];
    buttons_[i].image = icons[i];
    buttons_[i].highlightImage = icons[i];
  }
}

void ModeButtons::Layout(Widget& pane, int headerWidth, int paneHeight, int buttonSize, int slack) {
  const ModeButtonLayout layout =
      LayOutModeButtons(headerWidth, paneHeight, buttonSize, ModeButtonCornerRadius(buttonSize), slack);
  if (!layout.shown) {
    if (attached_)
      for (ButtonControl& button : buttons_) button.SetParent(nullptr);
    attached_ = false;
    return;
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    ButtonControl& button = buttons_[i];
    if (button.faceKind != layout.kinds[i]) button.SetFaceKind(layout.kinds[i]);
    button.SetFaceRect(layout.faces[i], layout.bounds[i]);
    // The parent is set only after the face kind and rectangles, so a button joins the pane
    // already placed.
    if (!attached_) button.SetParent(&pane);
  }
  attached_ = true;
}

void ModeButtons::ShowPressed(const std::array<bool, 3>& pressed) {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].IsHighlighted() != pressed[i]) buttons_[i].SetHighlighted(pressed[i]);
}

int ModeButtons::IndexOf(std::uintptr_t sender) const noexcept {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (sender == reinterpret_cast<std::uintptr_t>(&buttons_[i])) return static_cast<int>(i);
  return -1;
}
