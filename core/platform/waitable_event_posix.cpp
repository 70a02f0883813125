#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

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

// A waiter's place in one event's list of waiters. The links live on the
// waiting thread's stack, so that waiting allocates nothing (the audio
// cycle waits for its workers this way).
struct WaiterLink {
  Waiter* waiter = nullptr;
  WaiterLink* next = nullptr;
  WaiterLink* previous = nullptr;
};

// As many events as one wait of the system's own can take.
constexpr std::size_t kMaxWaitEvents = 64;

}  // namespace

struct WaitableEvent::Impl {
  bool manual = false;
  bool set = false;
  WaiterLink* waiters = nullptr;

  void Link(WaiterLink& link) noexcept {
    link.previous = nullptr;
    link.next = waiters;
    if (waiters != nullptr) waiters->previous = &link;
    waiters = &link;
  }
  void Unlink(WaiterLink& link) noexcept {
    if (link.previous != nullptr)
      link.previous->next = link.next;
    else
      waiters = link.next;
    if (link.next != nullptr) link.next->previous = link.previous;
  }
};

WaitableEvent::WaitableEvent(ResetMode mode, bool initiallySet) : impl_(std::make_unique<Impl>()) {
  impl_->manual = mode == ResetMode::Manual;
  impl_->set = initiallySet;
}

WaitableEvent::~WaitableEvent() = default;

void WaitableEvent::Set() noexcept {
  std::lock_guard<std::mutex> lock(EventsMutex());
  impl_->set = true;
  for (WaiterLink* link = impl_->waiters; link != nullptr; link = link->next) link->waiter->wake.notify_one();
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
  if (events.size() > kMaxWaitEvents) events = events.first(kMaxWaitEvents);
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
  std::array<WaiterLink, kMaxWaitEvents> links;
  for (std::size_t i = 0; i < events.size(); ++i) {
    links[i].waiter = &waiter;
    events[i]->impl_->Link(links[i]);
  }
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
  for (std::size_t i = 0; i < events.size(); ++i) events[i]->impl_->Unlink(links[i]);
  return index;
}

void* WaitableEvent::NativeHandle() const noexcept { return nullptr; }
