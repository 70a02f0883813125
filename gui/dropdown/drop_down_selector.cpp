#include "gui/dropdown/drop_down_selector.h"

DropDownSelector::DropDownSelector() {
  button_.owner = this;
  Widget::SetVisible(false);
}

void DropDownSelector::Init(std::int32_t commandId, const std::wstring& text, ColorValue faceColor, Widget* parent) {
  button_.id = commandId;
  button_.SetText(text);
  button_.SetFont(nullptr);
  button_.SetColor(faceColor);
  button_.SetParent(parent);
  SetParent(parent);
}

void DropDownSelector::SetRects(const Rect& outer, const Rect& body) {
  Widget::SetRect(body);
  Rect face = outer;
  std::int32_t side = 8;
  if (outer.x < body.x) {
    face = {outer.x, outer.y, body.x - outer.x, outer.height};
    side = 4;
  } else if (outer.y < body.y) {
    face = {outer.x, outer.y, outer.width, body.y - outer.y};
    side = 8;
  } else if (outer.Right() > body.Right()) {
    face = {body.Right(), outer.y, outer.Right() - body.Right(), outer.height};
    side = 1;
  } else if (outer.Bottom() > body.Bottom()) {
    face = {outer.x, body.Bottom(), outer.width, outer.Bottom() - body.Bottom()};
    side = 2;
  }
  button_.side = side;
  const std::array<std::int32_t, 4> margins = DropDownButton::MarginsOf(side);
  button_.label = {outer.x - (face.x - margins[0]), outer.y - (face.y - margins[1]), outer.width, outer.height};
  button_.SetRect(face);
}

void DropDownSelector::SetVisible(bool shown) {
  if (shown == IsVisible()) return;
  Widget::SetVisible(shown);
  button_.SetSelected(shown);
}

void DropDownSelector::PaintOverButton(Painter&, DropDownButton&, const Rect&) {}
