#pragma once
// The main window the dialogs of these tests open over, with the window
// manager and the application stand-in installed.

#include <memory>

#include "tests/gui/windows/window_fixtures_win32.h"

namespace tarvik_test {

class DialogWindowTest : public WindowTestBase {
 protected:
  DialogWindowTest() {
    main = std::make_unique<TaggedWindow>(&windowType, kWindowMain | kWindowResizable);
    main->SetFrameRect({200, 150, 640, 420});
    main->Show();
    PumpMessages();
  }
  ~DialogWindowTest() override { main.reset(); }

  static RECT FrameOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
  }

  TaggedWindowType windowType;
  std::unique_ptr<TaggedWindow> main;
};

}  // namespace tarvik_test
