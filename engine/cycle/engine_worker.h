#pragma once
// A worker thread of the audio engine: at the highest priority, in the
// multimedia scheduler's "Pro Audio" task where the system has it, it waits
// for the engine's work event and processes the nodes of the current batch
// until none is left.

#include "core/threads/thread.h"

class AudioEngine;

class EngineWorker : public Thread {
 public:
  explicit EngineWorker(AudioEngine* engine) noexcept : engine_(engine) {}
  ~EngineWorker() override { Stop(); }

 protected:
  void Run() override;

 private:
  AudioEngine* engine_;
};
