#include "core/signals/signal_queue.h"

#include "core/signals/deferred_signal.h"
#include "core/signals/signal_state.h"

std::atomic<std::uint8_t> SignalQueueGate{1};

namespace {

using QueueList = IntrusiveList<Signal, SignalQueueTag>;

// Queue lock held: unlinks the signal and notes when the queue ran empty.
Signal* TakeOut(SignalState& state, Signal* signal) noexcept {
  if (signal != nullptr) QueueList::Unlink(signal);
  if (state.queue.IsEmpty()) state.empty.store(true, std::memory_order_relaxed);
  return signal;
}

}  // namespace

void SignalQueue::DeliverPending() {
  SignalState& state = Signals();
  if (SignalQueueGate.load(std::memory_order_relaxed) == 0) return;
  DeferredSignal::EmitRaised();
  if (state.empty.load(std::memory_order_relaxed)) return;
  for (;;) {
    Signal* next = nullptr;
    {
      std::lock_guard<std::mutex> lock(state.queueLock);
      // Priority-127 signals wait at the front for their emitters.
      Signal* queued = state.queue.First();
      while (queued != nullptr && queued->Priority() == Signal::kImmediate) queued = state.queue.Next(queued);
      next = TakeOut(state, queued);
    }
    if (next == nullptr) return;
    next->Notify();
  }
}

void SignalQueue::DeliverImmediate(std::uint32_t sequence) {
  SignalState& state = Signals();
  for (;;) {
    Signal* next = nullptr;
    {
      std::lock_guard<std::mutex> lock(state.queueLock);
      Signal* queued = state.queue.First();
      while (queued != nullptr && queued->Priority() == Signal::kImmediate && queued->emissionStamp_ != sequence) {
        queued = state.queue.Next(queued);
      }
      if (queued != nullptr && queued->Priority() != Signal::kImmediate) queued = nullptr;
      next = TakeOut(state, queued);
    }
    if (next == nullptr) return;
    next->Notify();
  }
}

void SignalQueue::MarkEmpty() noexcept {
  SignalState& state = Signals();
  std::lock_guard<std::mutex> lock(state.queueLock);
  if (state.queue.IsEmpty()) state.empty.store(true, std::memory_order_relaxed);
}

bool SignalQueue::IsEmpty() noexcept {
  SignalState& state = Signals();
  std::lock_guard<std::mutex> lock(state.queueLock);
  return state.queue.IsEmpty();
}
