#pragma once
// The main window the dialogs of these tests open over, with the window
// manager and the application stand-in installed, in the system's colours.

#include <memory>
#include <string>

#include "tests/dialogs/scripted_dialog_win32.h"

namespace tarvik_test {

class DialogWindowTest : public DialogTest {
 protected:
  DialogWindowTest() {
    // A blinking caret would be in a picture or not by the time it is
    // taken: shown, it stays.
    SetCaretBlinkTime(kSteadyCaretMs);
    main = std::make_unique<TaggedWindow>(&windowType, kWindowMain | kWindowResizable);
    main->SetFrameRect({200, 150, 640, 420});
    main->Show();
    PumpMessages();
  }
  ~DialogWindowTest() override { main.reset(); }

  static std::wstring ControlText(HWND control) {
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    return text;
  }

  static RECT FrameOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
  }

  static constexpr UINT kSteadyCaretMs = 10 * 60 * 1000;

  TaggedWindowType windowType;
  std::unique_ptr<TaggedWindow> main;
};

}  // namespace tarvik_test
