#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/platform/waitable_event.h"

namespace {

// One mutex serves every event: waits on several events then need no lock
// ordering, and the events of this program are few and rarely contended.
std::mutex& EventsMutex() {
  static std::mutex mutex;
  return mutex;
}

struct Waiter {
  std::condition_variable wake;
};

}  // namespace

struct WaitableEvent::Impl {
  bool manual = false;
  bool set = false;
  std::vector<Waiter*> waiters;
};

WaitableEvent::WaitableEvent(ResetMode mode, bool initiallySet) : impl_(std::make_unique<Impl>()) {
  impl_->manual = mode == ResetMode::Manual;
  impl_->set = initiallySet;
}

WaitableEvent::~WaitableEvent() = default;

void WaitableEvent::Set() noexcept {
  std::lock_guard<std::mutex> lock(EventsMutex());
  impl_->set = true;
  for (Waiter* waiter : impl_->waiters) waiter->wake.notify_one();
}

void WaitableEvent::Reset() noexcept {
  std::lock_guard<std::mutex> lock(EventsMutex());
  impl_->set = false;
}

bool WaitableEvent::Wait(std::uint32_t timeoutMs) noexcept {
  WaitableEvent* self = this;
  return WaitAny(std::span<WaitableEvent* const>(&self, 1), timeoutMs) == 0;
}

int WaitableEvent::WaitAny(std::span<WaitableEvent* const> events, std::uint32_t timeoutMs) noexcept {
  if (events.empty()) return kTimedOut;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> lock(EventsMutex());

  auto takeSignalled = [&]() -> int {
    for (size_t i = 0; i < events.size(); ++i) {
      Impl& event = *events[i]->impl_;
      if (!event.set) continue;
      if (!event.manual) event.set = false;
      return static_cast<int>(i);
    }
    return kTimedOut;
  };

  int index = takeSignalled();
  if (index != kTimedOut || timeoutMs == 0) return index;

  Waiter waiter;
  for (WaitableEvent* event : events) event->impl_->waiters.push_back(&waiter);
  for (;;) {
    if (timeoutMs == kInfinite) {
      waiter.wake.wait(lock);
    } else if (waiter.wake.wait_until(lock, deadline) == std::cv_status::timeout) {
      index = takeSignalled();
      break;
    }
    index = takeSignalled();
    if (index != kTimedOut) break;
  }
  for (WaitableEvent* event : events) {
    auto& list = event->impl_->waiters;
    list.erase(std::find(list.begin(), list.end(), &waiter));
  }
  return index;
}

void* WaitableEvent::NativeHandle() const noexcept { return nullptr; }
