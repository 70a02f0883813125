#pragma once
// For the start-up tests: waits on a thread of its own for a top-level
// window of this process (or of another one) with a given caption (a modal
// dialog the GUI thread is running; of the given window class, when one is
// named), notes its buttons' texts in order, and presses the button with the
// given text.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tarvik_test {

class DialogClicker {
 public:
  DialogClicker(std::wstring caption, std::wstring press, const wchar_t* windowClass = nullptr,
                DWORD process = GetCurrentProcessId())
      : caption_(std::move(caption)), press_(std::move(press)), class_(windowClass), process_(process),
        worker_([this] { Run(); }) {}
  ~DialogClicker() {
    stop_ = true;
    worker_.join();
  }

  // Valid once the GUI thread is back from the dialog.
  bool Found() const { return found_; }
  const std::vector<std::wstring>& Buttons() const { return buttons_; }

 private:
  void Run() {
    for (int waited = 0; waited < 30000 && !stop_; waited += 20) {
      HWND dialog = FindOwnWindow();
      if (dialog != nullptr && IsWindowVisible(dialog)) {
        buttonWindows_.clear();
        buttons_.clear();
        EnumChildWindows(dialog, &CollectButton, reinterpret_cast<LPARAM>(this));
        found_ = true;
        bool pressed = false;
        for (HWND button : buttonWindows_) {
          if (WindowText(button) != press_) continue;
          PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
          pressed = true;
        }
        // A dialog shown a moment ago may not have its buttons yet: look
        // again until the button to press is there.
        if (pressed) return;
      }
      Sleep(20);
    }
  }

  HWND FindOwnWindow() const {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, class_, caption_.c_str())) != nullptr) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process == process_) return window;
    }
    return nullptr;
  }

  static std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
  }

  static BOOL CALLBACK CollectButton(HWND child, LPARAM self) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Button") != 0) return TRUE;
    auto* clicker = reinterpret_cast<DialogClicker*>(self);
    clicker->buttonWindows_.push_back(child);
    clicker->buttons_.push_back(WindowText(child));
    return TRUE;
  }

  std::wstring caption_;
  std::wstring press_;
  const wchar_t* class_;
  DWORD process_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> found_{false};
  std::vector<HWND> buttonWindows_;
  std::vector<std::wstring> buttons_;
  std::thread worker_;
};

}  // namespace tarvik_test
