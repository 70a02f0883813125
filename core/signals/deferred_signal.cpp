#include "core/signals/deferred_signal.h"

#include <mutex>

namespace {

// The raised signals that Raise pushed, the latest first (a lock-free
// stack; the emission takes it whole).
constinit std::atomic<DeferredSignal*> latestRaised{nullptr};

}  // namespace

// The raised signals taken over from that stack under the lock, the
// earliest first, which the emission works through.
struct RaisedSignals {
  // Made on first use and never destroyed, like the signal system's own
  // state, so signals with static storage may die in any order.
  static RaisedSignals& TakenOver() {
    static RaisedSignals* const taken = new RaisedSignals;
    return *taken;
  }

  // Lock held: appends what Raise pushed since, in raising order.
  void TakeOver() noexcept {
    DeferredSignal* chain = latestRaised.exchange(nullptr, std::memory_order_acquire);
    DeferredSignal* const newest = chain;
    DeferredSignal* ordered = nullptr;
    while (chain != nullptr) {
      DeferredSignal* const earlier = chain->nextRaised_;
      chain->nextRaised_ = ordered;
      ordered = chain;
      chain = earlier;
    }
    if (ordered == nullptr) return;
    if (last != nullptr)
      last->nextRaised_ = ordered;
    else
      first.store(ordered, std::memory_order_relaxed);
    last = newest;
  }

  // Lock held: the earliest signal taken over, unlinked; null when none is.
  DeferredSignal* TakeFirst() noexcept {
    DeferredSignal* const signal = first.load(std::memory_order_relaxed);
    if (signal == nullptr) return nullptr;
    first.store(signal->nextRaised_, std::memory_order_relaxed);
    if (signal == last) last = nullptr;
    signal->nextRaised_ = nullptr;
    return signal;
  }

  // Lock held: unlinks a signal taken over.
  void Remove(DeferredSignal* signal) noexcept {
    DeferredSignal* before = nullptr;
    for (DeferredSignal* at = first.load(std::memory_order_relaxed); at != nullptr; at = at->nextRaised_) {
      if (at != signal) {
        before = at;
        continue;
      }
      if (before != nullptr)
        before->nextRaised_ = at->nextRaised_;
      else
        first.store(at->nextRaised_, std::memory_order_relaxed);
      if (last == at) last = before;
      at->nextRaised_ = nullptr;
      return;
    }
  }

  // Held while signals are taken over, emitted or taken out. Recursive: an
  // emission's immediate listeners may emit raised signals or destroy some.
  std::recursive_mutex lock;
  // Atomic only for the look EmitRaised takes without the lock.
  std::atomic<DeferredSignal*> first{nullptr};
  DeferredSignal* last = nullptr;
};

DeferredSignal::~DeferredSignal() {
  RaisedSignals& taken = RaisedSignals::TakenOver();
  std::lock_guard<std::recursive_mutex> hold(taken.lock);
  if (!raised_.load(std::memory_order_acquire)) return;
  taken.TakeOver();
  taken.Remove(this);
  raised_.store(false, std::memory_order_release);
}

void DeferredSignal::Raise() noexcept {
  if (!IsEnabled() || raised_.exchange(true, std::memory_order_acq_rel)) return;
  DeferredSignal* latest = latestRaised.load(std::memory_order_relaxed);
  do {
    nextRaised_ = latest;
  } while (!latestRaised.compare_exchange_weak(latest, this, std::memory_order_release,
                                                        std::memory_order_relaxed));
}

void DeferredSignal::EmitRaised() {
  RaisedSignals& taken = RaisedSignals::TakenOver();
  if (latestRaised.load(std::memory_order_acquire) == nullptr &&
      taken.first.load(std::memory_order_relaxed) == nullptr)
    return;
  std::lock_guard<std::recursive_mutex> hold(taken.lock);
  taken.TakeOver();
  while (DeferredSignal* signal = taken.TakeFirst()) {
    // Cleared first: a raise from now on links it again for the next round.
    signal->raised_.store(false, std::memory_order_release);
    signal->Emit();
  }
}
