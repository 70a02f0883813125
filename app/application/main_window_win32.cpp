#include "app/application/main_window.h"

#include <windows.h>

#include "gui/painter/painter.h"

void MainWindowBackground::Paint(Painter& painter, const Rect& clip) {
  painter.FillSolidRect({0, 0, RectRef().width, RectRef().height}, MainWindow::kBackground, clip);
}

MainWindow::MainWindow(WindowClassRecord* cls)
    : WindowBase(cls, 0, kWindowMain | kWindowMinMaxBoxes | kWindowResizable) {
  SetRootWidget(&root_);
  OnResized();
}

MainWindow::~MainWindow() { SetRootWidget(nullptr); }

void MainWindow::ApplyTitle() {
  if (Hwnd() != nullptr) SetWindowTextW(static_cast<HWND>(Hwnd()), L"Tarvik");
}

void MainWindow::OnResized() { root_.SetRect({0, 0, ClientRect().width, ClientRect().height}); }
