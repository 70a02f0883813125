#include "engine/cycle/engine_worker.h"

#include <chrono>
#include <cstdint>

#include "core/platform/thread_services.h"
#include "core/threads/look_out.h"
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
    do {
      engine_->RunQueuedWork();
    } while (engine_->RendersOffline() && AwaitNextBatch(engine_->BatchesHanded()));
  }
  if (task != nullptr) scheduler.revertThreadCharacteristics(task);
}

bool EngineWorker::AwaitNextBatch(std::uint32_t seen) noexcept {
  // Offline the cycles follow each other at once: a worker that looks out
  // for the next batch a little while, giving way to whoever needs the
  // processor, takes its share without being woken. The batch is counted
  // only once the work event is set, so the claim of its last node resets
  // the event after it was set, as for a worker that waited.
  return LookOut([&] { return engine_->BatchesHanded() != seen || StopRequested(); }, kOfflineLookout) &&
         !StopRequested();
}
