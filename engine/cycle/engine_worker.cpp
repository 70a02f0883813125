#include "engine/cycle/engine_worker.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "core/platform/thread_services.h"
#include "core/threads/mm_scheduler.h"
#include "engine/cycle/audio_engine.h"

void EngineWorker::Run() {
  SetCurrentThreadPriority(ThreadPriority::Highest);
  const MmSchedulerEntryPoints scheduler = CurrentMmSchedulerEntryPoints();
  void* task = nullptr;
  if (scheduler.Available()) {
    std::uint32_t index = 0;
    task = scheduler.setThreadCharacteristics(L"Pro Audio", &index);
  }
  WaitableEvent* work = engine_ != nullptr ? &engine_->WorkEvent() : nullptr;
  while (Wait(work, WaitableEvent::kInfinite) != &StopEvent()) {
    if (engine_ == nullptr) continue;
    engine_->RunQueuedWork();
    if (engine_->RendersOffline()) AwaitNextBatch(engine_->BatchesHanded());
  }
  if (task != nullptr) scheduler.revertThreadCharacteristics(task);
}

void EngineWorker::AwaitNextBatch(std::uint32_t seen) noexcept {
  // Offline the cycles follow each other at once: a worker that looks out
  // for the next batch a little while, giving way to whoever needs the
  // processor, finds the work event set and is spared the wake-up.
  const auto until = std::chrono::steady_clock::now() + kOfflineLookout;
  while (engine_->BatchesHanded() == seen && !StopRequested() && std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
}
