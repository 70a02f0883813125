#pragma once
// A worker thread of the audio engine: at the highest priority, in the
// multimedia scheduler's "Pro Audio" task where the system has it, it waits
// for the engine's work event and processes the nodes of the current batch
// until none is left. Offline it looks out for the next batch a little
// while before it waits again.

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

  // Returns once a batch after `seen` was handed out, or after the lookout.
  void AwaitNextBatch(std::uint32_t seen) noexcept;

  AudioEngine* engine_;
};
