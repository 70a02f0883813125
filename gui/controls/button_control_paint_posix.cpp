// The host tree has no painter that draws: a button there only takes its
// face image and icon, as it would before drawing them.
#include "gui/controls/button_control.h"

void ButtonControl::Paint(Painter&, const Rect&) {
  UpdateFaceImage();
  IconToDraw();
}

void ButtonControl::DrawLabelLine(Painter&, const std::wstring&, const Rect&, const Rect&) {}

void ButtonControl::PaintOver(Painter&, const Rect&) {}
