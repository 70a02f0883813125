/*
 * Creates the help window, titles it from the text catalogue and keeps root and guide view as
 * large as the client area.
 */
#include "app/guide/guide_window.h"

#include <windows.h>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"

GuideWindow::GuideWindow(WindowClassRecord* cls, GuideLook& look, GuidePageSources& sources)
    : WindowBase(cls, 0, kFlags), view_(look, sources) {
  view_.SetParent(&root_);
  SetRootWidget(&root_);
  if (Hwnd() != nullptr) SetWindowTextW(static_cast<HWND>(Hwnd()), GetText(text_id::app_helptab).c_str());
  SetFrameRect(kInitialFrame);
  OnResized();
}

GuideWindow::~GuideWindow() {
  // Members are destroyed before the WindowBase part, which must not be left holding root_.
  SetRootWidget(nullptr);
  view_.Detach();
}

void GuideWindow::OnResized() {
  root_.SetRect({0, 0, ClientRect().width, ClientRect().height});
  view_.SetRect({0, 0, root_.RectRef().width, root_.RectRef().height});
}
