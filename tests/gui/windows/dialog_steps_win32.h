#pragma once
// Drives modal loops from inside: steps run one by one on a thread timer
// while a dialog's modal loop (or a system dialog's) waits. A step may run
// a nested dialog; the next step then runs inside that one's loop.

#include <windows.h>

#include <deque>
#include <functional>

class DialogSteps {
 public:
  explicit DialogSteps(std::deque<std::function<void()>> steps, UINT intervalMs = 40) {
    steps_ = std::move(steps);
    timer_ = SetTimer(nullptr, 0, intervalMs, &Tick);
  }
  ~DialogSteps() {
    KillTimer(nullptr, timer_);
    steps_.clear();
  }
  DialogSteps(const DialogSteps&) = delete;
  DialogSteps& operator=(const DialogSteps&) = delete;

  static bool Done() { return steps_.empty(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (steps_.empty()) {
      // A dialog the steps did not end is cancelled, so no test hangs.
      if (HWND active = GetActiveWindow()) PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }
  static inline std::deque<std::function<void()>> steps_;
  UINT_PTR timer_ = 0;
};

// The top-level window of this thread with the class and a title holding
// the text (any title when null), or null.
inline HWND FindThreadWindow(const wchar_t* className, const wchar_t* titlePart = nullptr) {
  struct Search {
    const wchar_t* cls;
    const wchar_t* title;
    HWND found;
  } search{className, titlePart, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM p) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(p);
        wchar_t cls[64] = {}, title[256] = {};
        GetClassNameW(h, cls, 64);
        GetWindowTextW(h, title, 256);
        if (!IsWindowVisible(h) || (s.cls != nullptr && lstrcmpiW(cls, s.cls) != 0)) return TRUE;
        if (s.title != nullptr && wcsstr(title, s.title) == nullptr) return TRUE;
        s.found = h;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}
