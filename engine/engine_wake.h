#pragma once
// The playback engine's wake event: set by whoever queues work for the
// engine thread, waited on by that thread.

#include <cstdint>
#include <memory>

class EngineWake {
 public:
  EngineWake();
  ~EngineWake();
  EngineWake(const EngineWake&) = delete;
  EngineWake& operator=(const EngineWake&) = delete;

  void Set() noexcept;
  // True when the event was set within the time-out; resets it.
  bool Wait(std::uint32_t timeoutMs) noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
