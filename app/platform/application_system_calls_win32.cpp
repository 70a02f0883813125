#include <windows.h>

#include <atomic>

#include "app/platform/application_system_calls.h"
#include "app/platform/wait_cursor.h"

namespace {

// Wake messages posted to a window of this thread. A message hook sees
// every message the thread takes from its queue, so the queue knows whether
// the last wake message is still waiting there: no system call can look
// into another thread's queue.
class HookedWakeMessages : public WakeMessageQueue {
 public:
  HookedWakeMessages() {
    current.store(this);
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, &HookedWakeMessages::OnMessageTaken, nullptr, GetCurrentThreadId());
  }
  ~HookedWakeMessages() override {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    HookedWakeMessages* self = this;
    current.compare_exchange_strong(self, nullptr);
  }

  bool Post(void* window) override {
    postedTo_.store(static_cast<HWND>(window));
    waiting_.store(true);
    if (PostMessageW(static_cast<HWND>(window), WM_APP, 0, 0)) return true;
    waiting_.store(false);
    return false;
  }

  // Without the hook nothing is known: the message counts as gone, so that
  // the heartbeat posts again rather than stop.
  bool IsWaiting(void*) override { return hook_ != nullptr && waiting_.load(); }

 private:
  static LRESULT CALLBACK OnMessageTaken(int code, WPARAM removal, LPARAM message) {
    HookedWakeMessages* const queue = current.load();
    if (code == HC_ACTION && removal == PM_REMOVE && queue != nullptr) {
      const MSG* const taken = reinterpret_cast<const MSG*>(message);
      if (taken->message == WM_APP && taken->hwnd == queue->postedTo_.load()) queue->waiting_.store(false);
    }
    return CallNextHookEx(nullptr, code, removal, message);
  }

  static inline std::atomic<HookedWakeMessages*> current{nullptr};
  HHOOK hook_ = nullptr;
  std::atomic<HWND> postedTo_{nullptr};
  std::atomic<bool> waiting_{false};
};

void* LoadWaitCursor() { return LoadCursorW(nullptr, IDC_WAIT); }
void* SetSystemCursor(void* cursor) { return SetCursor(static_cast<HCURSOR>(cursor)); }
constexpr CursorCalls kWindowsCursors = {LoadWaitCursor, SetSystemCursor};

}  // namespace

void PostQuitToThisThread(int exitCode) { PostQuitMessage(exitCode); }
std::unique_ptr<WakeMessageQueue> MakeThreadWakeMessageQueue() { return std::make_unique<HookedWakeMessages>(); }
const CursorCalls& SystemCursorCalls() { return kWindowsCursors; }
