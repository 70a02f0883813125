#include "core/threads/thread.h"

#include <array>
#include <system_error>

#include "core/platform/stack_reserve.h"
#include "core/platform/thread_services.h"

Thread::Thread() : stopEvent_(WaitableEvent::ResetMode::Manual) {}

Thread::~Thread() {
  RequestStop();
  if (IsCurrentThread()) {
    // Destroyed from its own body: nobody is left to join it.
    std::lock_guard<std::mutex> lock(handleLock_);
    if (handle_.joinable()) handle_.detach();
    return;
  }
  Join();
}

bool Thread::Start() {
  std::lock_guard<std::mutex> lock(handleLock_);
  if (handle_.joinable()) return false;
  stopEvent_.Reset();
  stopRequested_.store(false, std::memory_order_release);
  try {
    handle_ = std::thread(&Thread::Main, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void Thread::Main(Thread* self) {
  // Engine threads call plug-ins: their room for an overflow in one is
  // made now rather than in the middle of a cycle.
  ReserveStackForOverflow();
  self->threadId_.store(CurrentThreadId(), std::memory_order_release);
  self->running_.store(true, std::memory_order_release);
  self->Run();
  self->running_.store(false, std::memory_order_release);
  self->threadId_.store(0, std::memory_order_release);
}

void Thread::RequestStop() noexcept {
  stopRequested_.store(true, std::memory_order_release);
  stopEvent_.Set();
}

void Thread::Join() {
  std::lock_guard<std::mutex> lock(handleLock_);
  if (handle_.joinable()) handle_.join();
}

void Thread::Stop() {
  RequestStop();
  if (!IsCurrentThread()) Join();
}

bool Thread::IsCurrentThread() const noexcept {
  const std::uint32_t id = ThreadId();
  return id != 0 && id == CurrentThreadId();
}

WaitableEvent* Thread::Wait(WaitableEvent* object, std::uint32_t milliseconds) {
  if (StopRequested()) return &stopEvent_;
  // The stop event comes first, so that it wins when both are set.
  std::array<WaitableEvent*, 2> events{&stopEvent_, object};
  const int fired = WaitableEvent::WaitAny(std::span<WaitableEvent* const>(events.data(), object != nullptr ? 2 : 1), milliseconds);
  if (fired == WaitableEvent::kTimedOut) return nullptr;
  return events[static_cast<std::size_t>(fired)];
}
