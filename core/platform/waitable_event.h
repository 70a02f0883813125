#pragma once
// A waitable event object with manual- or auto-reset semantics, as the
// threads of the engine and the workers use to wake each other.

#include <cstdint>
#include <memory>
#include <span>

class WaitableEvent {
 public:
  enum class ResetMode : std::uint8_t { Manual, Auto };
  static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
  static constexpr int kTimedOut = -1;

  explicit WaitableEvent(ResetMode mode, bool initiallySet = false);
  ~WaitableEvent();
  WaitableEvent(const WaitableEvent&) = delete;
  WaitableEvent& operator=(const WaitableEvent&) = delete;

  void Set() noexcept;
  void Reset() noexcept;

  // True when the event was set within the time-out. An auto-reset event is
  // reset by the wait that sees it set.
  bool Wait(std::uint32_t timeoutMs = kInfinite) noexcept;

  // Waits until any of the events is set; returns the index of the lowest set
  // one (resetting it when it is auto-reset), or kTimedOut.
  static int WaitAny(std::span<WaitableEvent* const> events, std::uint32_t timeoutMs = kInfinite) noexcept;

  // The Win32 event handle (HANDLE) in the windows build, for waits that
  // combine events with messages; nullptr elsewhere.
  void* NativeHandle() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
