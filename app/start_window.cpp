/*
 * Paints the coloured panels and lays them out in the client area, once on construction and again
 * at each size change.
 */
#include "app/start_window.h"

#include <algorithm>

#include "gui/painter/painter.h"

void SolidPanel::Paint(Painter& painter, const Rect& clip) {
  painter.FillSolidRect({0, 0, RectRef().width, RectRef().height}, color_, clip);
}

StartWindow::StartWindow(WindowClassRecord* cls) : WindowBase(cls, 0, kWindowMain | kWindowMinMaxBoxes | kWindowResizable) {
  strip_.SetParent(&root_);
  left_.SetParent(&root_);
  right_.SetParent(&root_);
  SetRootWidget(&root_);
  OnResized();
}

// The panels are destroyed before the base class, so it must let go of root_ first.
StartWindow::~StartWindow() { SetRootWidget(nullptr); }

void StartWindow::OnResized() {
  const int width = ClientRect().width;
  const int height = ClientRect().height;
  root_.SetRect({0, 0, width, height});
  strip_.SetRect({0, 0, width, kStripHeight});
  const int top = kStripHeight + kMargin;
  // A client height of 50 would give 50 - 48 - 8 = -6, hence the floor of 0.
  const int panelHeight = std::max(0, height - top - kMargin);
  left_.SetRect({kMargin, top, kLeftWidth, panelHeight});
  const int rightX = kMargin + kLeftWidth + kMargin;
  right_.SetRect({rightX, top, std::max(0, width - rightX - kMargin), panelHeight});
}
