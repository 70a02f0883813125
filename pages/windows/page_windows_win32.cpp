/*
 * Puts a page the window does not own under its root widget and keeps both at the size of the
 * client area.
 */
#include "pages/windows/page_windows.h"

#include <windows.h>

#include "pages/frame/page_tab_label.h"

PageWindow::PageWindow(WindowClassRecord* cls, Widget& page, std::uint32_t titleId, const Rect& frame)
    : WindowBase(cls, 0, kFlags), page_(page) {
  page_.SetParent(&root_);
  SetRootWidget(&root_);
  if (Hwnd() != nullptr) SetWindowTextW(static_cast<HWND>(Hwnd()), PageTabLabel(titleId).c_str());
  SetFrameRect(frame);
  OnResized();
}

PageWindow::~PageWindow() {
  // root_ is destroyed before the WindowBase part, so the base must let go of it first.
  SetRootWidget(nullptr);
  page_.Detach();
}

void PageWindow::OnResized() {
  root_.SetRect({0, 0, ClientRect().width, ClientRect().height});
  page_.SetRect({0, 0, root_.RectRef().width, root_.RectRef().height});
}
