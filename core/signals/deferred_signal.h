#pragma once
// A signal that any thread may raise without taking a lock or allocating,
// the audio thread included. Raising only marks the signal and links it into
// a lock-free list; the GUI thread's idle step (SignalQueue::DeliverPending)
// emits every raised signal there, in the order they were raised, so its
// listeners are queued and delivered as for Signal::Emit. A signal raised
// again before that emission is emitted once.
//
// The owner stops raising a signal before it destroys it; destruction takes
// the signal out of the list when it still waits there (it waits for an
// emission of it under way on another thread).

#include <atomic>

#include "core/signals/signal.h"

class DeferredSignal : public Signal {
 public:
  DeferredSignal() noexcept = default;
  ~DeferredSignal() override;

  // Any thread; takes no lock and allocates nothing. Does nothing while the
  // signal is disabled.
  void Raise() noexcept;
  bool IsRaised() const noexcept { return raised_.load(std::memory_order_acquire); }

  // The idle step: emits every signal raised so far. Does nothing, without
  // taking a lock, when none is.
  static void EmitRaised();

 private:
  friend struct RaisedSignals;

  std::atomic<bool> raised_{false};
  // The next signal of the list it waits in (the one raised before it in the
  // lock-free part, the one raised after it in the part being emitted).
  DeferredSignal* nextRaised_ = nullptr;
};
