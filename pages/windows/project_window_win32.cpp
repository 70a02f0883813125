/*
 * Ties a frame widget held by value to its window: construction makes it the root, sizes it, then
 * titles and places the window, and settings calls pass straight through.
 */
#include "pages/windows/project_window.h"

#include <windows.h>

#include <string>

#include "gui/windows/window_class_record.h"

std::wstring ProjectWindowTitle(int number) { return L"Tarvik - Window #" + std::to_wstring(number); }

// makeEnvironment receives the window when only its WindowBase part is constructed, so it must not
// touch frame_.
ProjectWindow::ProjectWindow(WindowClassRecord* cls, const EnvironmentMaker& makeEnvironment)
    : WindowBase(cls, 0, kFlags), frame_(makeEnvironment(*this)) {
  SetRootWidget(&frame_);
  OnResized();
  int number = 0;
  if (cls != nullptr)
    for (WindowBase* w = cls->Windows().First(); w != nullptr; w = cls->Windows().Next(w)) ++number;
  if (Hwnd() != nullptr) SetWindowTextW(static_cast<HWND>(Hwnd()), ProjectWindowTitle(number).c_str());
  SetFrameRect(kInitialFrame);
}

// This body runs before frame_ is destroyed, so the window drops its root pointer while the frame
// still exists.
ProjectWindow::~ProjectWindow() { SetRootWidget(nullptr); }

bool ProjectWindow::LoadSettings(IniFile& setup, std::string_view section) {
  return frame_.LoadSettings(setup, section);
}

bool ProjectWindow::SaveSettings(IniFile& setup, std::string_view section) {
  return frame_.SaveSettings(setup, section);
}

void ProjectWindow::OnResized() { frame_.SetRect({0, 0, ClientRect().width, ClientRect().height}); }
