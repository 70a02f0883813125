#include "engine/cycle/engine_worker.h"

#include <cstdint>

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
    if (engine_ != nullptr) engine_->RunQueuedWork();
  }
  if (task != nullptr) scheduler.revertThreadCharacteristics(task);
}
