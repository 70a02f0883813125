#pragma once
// Runs a dialog modally and plays a script on it once it has its controls:
// the script sends the control notifications a user's clicks would, then
// the dialog ends with OK.

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/controls/system_colors.h"
#include "gui/controls/theme_palette.h"
#include "gui/windows/modal_dialog.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/window_fixtures_win32.h"

namespace tarvik_test {

// Real windows on the virtual display, in the system's colours.
class DialogTest : public WindowTestBase {
 protected:
  DialogTest() {
    ReadSystemColors();
    CurrentThemePalette().CopySystemColorsToTheme();
  }
};

template <typename Dialog>
class ScriptedDialog : public Dialog {
 public:
  template <typename... Args>
  explicit ScriptedDialog(std::function<void(ScriptedDialog&)> script, Args&&... args)
      : Dialog(std::forward<Args>(args)...), script_(std::move(script)) {}

  bool OnInitDialog() override {
    const bool answer = Dialog::OnInitDialog();
    if (script_) script_(*this);
    this->EndDialog(IDOK);
    return answer;
  }

  // Shows the dialog, lets it paint and compares its client area with the
  // reference picture of that name.
  ShotComparison Shot(const std::string& name) {
    HWND hwnd = static_cast<HWND>(this->Hwnd());
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    PumpMessages();
    RECT client{};
    GetClientRect(hwnd, &client);
    const Rect rect{0, 0, client.right, client.bottom};
    return CheckReferenceShot(CaptureRect(hwnd, rect), {rect.width, rect.height}, name);
  }

  HWND Control(int id) const { return static_cast<HWND>(this->FindControl(id)); }
  // A click of a push button.
  void Click(int id) {
    SendMessageW(static_cast<HWND>(this->Hwnd()), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(id)));
  }
  // A choice in a drop-down list or a list box, as the control reports it.
  void Choose(int id, int index, bool combo) {
    SendMessageW(Control(id), combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(static_cast<HWND>(this->Hwnd()), WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Control(id)));
  }

 private:
  std::function<void(ScriptedDialog&)> script_;
};

}  // namespace tarvik_test
