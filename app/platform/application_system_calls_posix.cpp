#include "app/platform/application_system_calls.h"
#include "app/platform/wait_cursor.h"

namespace {

class NoWakeMessages : public WakeMessageQueue {
 public:
  bool Post(void*) override { return false; }
  bool IsWaiting(void*) override { return false; }
};

constexpr CursorCalls kNoCursors = {[]() -> void* { return nullptr; }, [](void*) -> void* { return nullptr; }};

}  // namespace

void PostQuitToThisThread(int) {}
std::unique_ptr<WakeMessageQueue> MakeThreadWakeMessageQueue() { return std::make_unique<NoWakeMessages>(); }
const CursorCalls& SystemCursorCalls() { return kNoCursors; }
