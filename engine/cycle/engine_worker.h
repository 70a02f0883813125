#pragma once
// A worker thread of the audio engine: at the highest priority, in the
// multimedia scheduler's "Pro Audio" task where the system has it, it waits
// for the engine's work event and processes the nodes of the current batch
// until none is left. Offline it looks out for the next batch a little
// while, and takes its nodes straight away, before it waits again.

#include <chrono>
#include <cstdint>

#include "core/threads/thread.h"

class AudioEngine;

class EngineWorker : public Thread {
 public:
  explicit EngineWorker(AudioEngine* engine) noexcept : engine_(engine) {}
  ~EngineWorker() override { Stop(); }

 protected:
  void Run() override;

 private:
  static constexpr std::chrono::microseconds kOfflineLookout{300};

  // True once a batch after `seen` was handed out; false after the lookout
  // or on a stop request.
  bool AwaitNextBatch(std::uint32_t seen) noexcept;

  AudioEngine* engine_;
};
