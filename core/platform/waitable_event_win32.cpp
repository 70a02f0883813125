/*
 * Implements the event on a kernel event object, which each instance owns from constructor to
 * destructor. The kernel keeps the set state and does the auto-reset as part of a successful wait.
 */
#include <windows.h>

#include <vector>

#include "core/platform/waitable_event.h"

struct WaitableEvent::Impl {
  HANDLE handle = nullptr;
};

WaitableEvent::WaitableEvent(ResetMode mode, bool initiallySet) : impl_(std::make_unique<Impl>()) {
  impl_->handle = CreateEventW(nullptr, mode == ResetMode::Manual, initiallySet, nullptr);
}

WaitableEvent::~WaitableEvent() {
  if (impl_->handle != nullptr) CloseHandle(impl_->handle);
}

void WaitableEvent::Set() noexcept { SetEvent(impl_->handle); }
void WaitableEvent::Reset() noexcept { ResetEvent(impl_->handle); }

bool WaitableEvent::Wait(std::uint32_t timeoutMs) noexcept {
  // A time-out and a failed wait both give false.
  return WaitForSingleObject(impl_->handle, timeoutMs) == WAIT_OBJECT_0;
}

int WaitableEvent::WaitAny(std::span<WaitableEvent* const> events, std::uint32_t timeoutMs) noexcept {
  // The system refuses more than MAXIMUM_WAIT_OBJECTS handles, and the array below has room for no
  // more.
  if (events.empty() || events.size() > MAXIMUM_WAIT_OBJECTS) return kTimedOut;
  HANDLE handles[MAXIMUM_WAIT_OBJECTS];
  for (size_t i = 0; i < events.size(); ++i) handles[i] = events[i]->impl_->handle;
  const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(events.size()), handles, FALSE, timeoutMs);
  // WAIT_TIMEOUT and WAIT_FAILED lie above this range and end as kTimedOut.
  if (result >= WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + events.size()) {
    return static_cast<int>(result - WAIT_OBJECT_0);
  }
  return kTimedOut;
}

void* WaitableEvent::NativeHandle() const noexcept { return impl_->handle; }
