/*
 * Places the tab button, handles its mouse input and keeps its state. The face is stored in the
 * widget's own coordinates, set in by the margins of its side, and both hit tests and releases are
 * checked against it. A press takes the capture and sends a pressed event; the release sends a
 * click only if the capture is still held and the point is on the face.
 */
#include "gui/dropdown/drop_down_button.h"

namespace {

bool Inside(const Rect& r, std::int32_t x, std::int32_t y) {
  return x >= r.x && x < r.Right() && y >= r.y && y < r.Bottom();
}

}  // namespace

DropDownButton::~DropDownButton() = default;

std::array<std::int32_t, 4> DropDownButton::MarginsOf(std::int32_t side) { return FrameImage::SideMargins(side); }

// Falls evenly in whole steps: with a face 13 high, row 0 gives 24, row 6 gives 24 - 144 / 12 = 12
// and row 12 gives 0.
int DropDownButton::RowDarkening(int row, int faceHeight) {
  // A face one row high is all top row.
  return faceHeight > 1 ? 24 - 24 * row / (faceHeight - 1) : 24;
}

Rect DropDownButton::GetRect() const {
  const Rect& r = RectRef();
  return {r.x + face_.x, r.y + face_.y, face_.width, face_.height};
}

void DropDownButton::SetRect(const Rect& face) {
  // The margins are read here only, so side must be set first; after a change of side the face has
  // to be placed again.
  const std::array<std::int32_t, 4> m = MarginsOf(side);
  face_ = {m[0], m[1], face.width, face.height};
  const Rect widget{face.x - m[0], face.y - m[1], face.width + m[0] + m[2], face.height + m[1] + m[3]};
  Widget::SetRect(widget);
}

bool DropDownButton::HitTest(Point point) const { return Inside(face_, point.x, point.y); }

void DropDownButton::OnCaptureLost() {
  // Release does not clear the pressed look itself; that happens here, when the capture goes.
  if (!pressed_) return;
  pressed_ = false;
  InvalidateAll();
}

bool DropDownButton::Press(WidgetEvent& event, std::uint32_t code) {
  pressed_ = true;
  if (Captured() != this && Window() != nullptr) SetCapture();
  InvalidateAll();
  WidgetEvent pressedEvent{code, event.flags, 0, 0, reinterpret_cast<std::uintptr_t>(this), 0.0};
  SendEvent(pressedEvent);
  return true;
}

bool DropDownButton::Release(WidgetEvent& event, std::uint32_t code) {
  // Without the capture the release is still consumed, but sends no click.
  if (Captured() != this) return true;
  // The capture is given up before the click is sent, so the owner's response does not run with
  // the mouse still held.
  ReleaseCapture();
  if (Inside(face_, event.x, event.y)) {
    WidgetEvent clicked{code, event.flags, 0, 0, reinterpret_cast<std::uintptr_t>(this), 0.0};
    SendEvent(clicked);
  }
  return true;
}

bool DropDownButton::OnLeftDown(WidgetEvent& event) { return Press(event, kEventControlPressed); }
bool DropDownButton::OnLeftUp(WidgetEvent& event) { return Release(event, kEventControlClicked); }

bool DropDownButton::OnRightDown(WidgetEvent& event) {
  return rightButton && Press(event, kEventControlRightPressed);
}

bool DropDownButton::OnRightUp(WidgetEvent& event) {
  return rightButton && Release(event, kEventControlRightClicked);
}

void DropDownButton::SetText(const std::wstring& text) {
  if (text == text_) return;
  text_ = text;
  InvalidateAll();
}

void DropDownButton::SetSecondText(const std::wstring& text) {
  if (text == secondText_) return;
  secondText_ = text;
  InvalidateAll();
}

void DropDownButton::SetColor(ColorValue newColor) {
  if (newColor == color) return;
  color = newColor;
  InvalidateAll();
}

void DropDownButton::SetFont(const Font* font) {
  if (font == font_) return;
  font_ = font;
  InvalidateAll();
}

void DropDownButton::SetSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  InvalidateAll();
}
