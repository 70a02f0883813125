#include "core/signals/deferred_signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/signals/signal_queue.h"
#include "tests/support/recording_signal.h"

namespace {

using tarvik_test::RecordingSignal;
using Names = std::vector<std::string>;

class DeferredSignals : public tarvik_test::SignalTest {};

TEST_F(DeferredSignals, RaisedSignalsAreEmittedAtTheIdleStepOnceEachInRaisingOrder) {
  DeferredSignal a, b, c;
  RecordingSignal toA(log, "A"), toB(log, "B"), toC(log, "C");
  toA.ConnectTo(a);
  toB.ConnectTo(b);
  toC.ConnectTo(c);
  b.Raise();
  a.Raise();
  b.Raise();
  c.Raise();
  EXPECT_TRUE(b.IsRaised());
  EXPECT_EQ(toA.deliveries.load() + toB.deliveries.load() + toC.deliveries.load(), 0);
  EXPECT_EQ(Deliver(), (Names{"B", "A", "C"}));
  EXPECT_FALSE(b.IsRaised());
  EXPECT_EQ(Deliver(), Names{});
  a.Raise();
  EXPECT_EQ(Deliver(), Names{"A"});
}

// Also from inside the emission: an immediate listener of the first signal
// destroys the second, which waits behind it. (Each is left by its listener
// first, which destruction would otherwise notify.)
TEST_F(DeferredSignals, ASignalDestroyedWhileRaisedIsNeverEmitted) {
  auto early = std::make_unique<DeferredSignal>();
  DeferredSignal first;
  auto second = std::make_unique<DeferredSignal>();
  DeferredSignal last;
  RecordingSignal toEarly(log, "early"), toFirst(log, "first"), toSecond(log, "second"), toLast(log, "last");
  toEarly.ConnectTo(*early);
  toFirst.ConnectTo(first);
  toSecond.ConnectTo(*second);
  toLast.ConnectTo(last);
  struct Destroyer : Signal {
    std::unique_ptr<DeferredSignal>* target = nullptr;
    Signal* listener = nullptr;
    void Notify() override {
      listener->DisconnectFrom(**target);
      target->reset();
    }
  } destroyer;
  destroyer.target = &second;
  destroyer.listener = &toSecond;
  destroyer.SetPriority(Signal::kImmediate);
  destroyer.ConnectTo(first);
  early->Raise();
  first.Raise();
  second->Raise();
  last.Raise();
  toEarly.DisconnectFrom(*early);
  early.reset();
  EXPECT_EQ(Deliver(), (Names{"first", "last"}));
  EXPECT_EQ(second, nullptr);
}

// Threads raise their signals while this thread runs the idle step: the
// last value each thread set is seen by a delivery after its last raise.
TEST_F(DeferredSignals, NoRaiseOfAnyThreadIsLost) {
  constexpr int kThreads = 4;
  constexpr int kRaises = 20000;
  struct Watched : Signal {
    std::atomic<int>* value = nullptr;
    int seen = 0;
    void Notify() override { seen = value->load(); }
  };
  std::atomic<int> values[kThreads] = {};
  DeferredSignal signals[kThreads];
  Watched watchers[kThreads];
  for (int t = 0; t < kThreads; ++t) {
    watchers[t].value = &values[t];
    watchers[t].ConnectTo(signals[t]);
  }
  std::atomic<int> running{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 1; k <= kRaises; ++k) {
        values[t].store(k);
        signals[t].Raise();
      }
      running.fetch_sub(1);
    });
  }
  while (running.load() > 0) SignalQueue::DeliverPending();
  for (std::thread& thread : threads) thread.join();
  SignalQueue::DeliverPending();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(watchers[t].seen, kRaises) << t;
}

}  // namespace
