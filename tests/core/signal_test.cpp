#include "core/signals/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/signals/connection.h"
#include "core/signals/signal_queue.h"
#include "tests/support/recording_signal.h"

namespace {

using tarvik_test::RecordingSignal;
using Names = std::vector<std::string>;

class SignalDelivery : public tarvik_test::SignalTest {};

TEST_F(SignalDelivery, NewestListenerOfASourceIsQueuedFirst) {
  Signal source;
  RecordingSignal a(log, "A"), b(log, "B");
  a.ConnectTo(source);
  b.ConnectTo(source);
  source.Emit();
  EXPECT_EQ(Deliver(), (Names{"B", "A"}));
}

TEST_F(SignalDelivery, HigherPriorityFirstAndArrivalOrderWithinAPriority) {
  struct Case {
    const char* name;
    std::int8_t priority;
  };
  // Posted in this order.
  const Case cases[] = {{"p5a", 5}, {"p0", 0}, {"p7", 7}, {"m1", -1}, {"p5b", 5}, {"m128", -128}, {"p0b", 0}};
  std::vector<std::unique_ptr<RecordingSignal>> signals;
  for (const Case& c : cases) signals.push_back(std::make_unique<RecordingSignal>(log, c.name, c.priority));
  for (auto& signal : signals) signal->Post();
  EXPECT_EQ(Deliver(), (Names{"p7", "p5a", "p5b", "p0", "p0b", "m1", "m128"}));
}

TEST_F(SignalDelivery, RepeatedEmitsDeliverEachListenerOnce) {
  Signal source;
  RecordingSignal a(log, "A");
  a.ConnectTo(source);
  for (int i = 0; i < 1000; ++i) source.Emit();
  EXPECT_EQ(Deliver(), (Names{"A"}));
  EXPECT_EQ(Deliver(), Names{});
}

TEST_F(SignalDelivery, QueuedListenerStillPassesTheEmissionOn) {
  Signal source;
  RecordingSignal middle(log, "middle"), leaf(log, "leaf");
  middle.ConnectTo(source);
  leaf.ConnectTo(middle);
  middle.Post();  // queues middle itself and leaf
  SignalQueue::DeliverPending();
  log.Take();

  middle.Post();  // middle and leaf queued again...
  RecordingSignal late(log, "late");
  late.ConnectTo(middle);
  source.Emit();  // ...middle is queued already, late is reached through it
  EXPECT_EQ(Deliver(), (Names{"middle", "leaf", "late"}));
}

TEST_F(SignalDelivery, DisabledListenerStopsPropagation) {
  Signal source;
  RecordingSignal gate(log, "gate"), behind(log, "behind"), beside(log, "beside");
  gate.ConnectTo(source);
  behind.ConnectTo(gate);
  beside.ConnectTo(source);
  gate.SetEnabled(false);
  source.Emit();
  EXPECT_EQ(Deliver(), (Names{"beside"}));

  gate.Post();  // disabled: posting does nothing either
  EXPECT_EQ(Deliver(), Names{});
  source.SetEnabled(false);
  source.Emit();
  EXPECT_EQ(Deliver(), Names{});
}

TEST_F(SignalDelivery, ImmediateListenerRunsOnTheEmittingThreadBeforeEmitReturns) {
  Signal source;
  RecordingSignal immediate(log, "now", Signal::kImmediate);
  RecordingSignal later(log, "later");
  immediate.ConnectTo(source);
  later.ConnectTo(source);

  std::thread::id worker;
  int deliveriesWhenEmitReturned = -1;
  std::thread thread([&] {
    worker = std::this_thread::get_id();
    source.Emit();
    deliveriesWhenEmitReturned = immediate.deliveries.load();
  });
  thread.join();
  EXPECT_EQ(deliveriesWhenEmitReturned, 1);
  EXPECT_EQ(immediate.lastThread, worker);
  EXPECT_EQ(Deliver(), (Names{"now", "later"}));  // "now" was logged by the worker
  EXPECT_EQ(immediate.deliveries.load(), 1);
}

TEST_F(SignalDelivery, PostingAnImmediateSignalRunsItsOwnNotify) {
  RecordingSignal immediate(log, "self", Signal::kImmediate);
  immediate.Post();
  EXPECT_EQ(log.Take(), (Names{"self"}));
  EXPECT_FALSE(immediate.IsQueued());
  EXPECT_TRUE(SignalQueue::IsEmpty());
}

TEST_F(SignalDelivery, DestroyedSourceQueuesListenersOneLastTime) {
  RecordingSignal a(log, "A"), b(log, "B"), disabled(log, "off");
  {
    Signal source;
    a.ConnectTo(source);
    disabled.ConnectTo(source);
    b.ConnectTo(source);
    disabled.SetEnabled(false);
  }
  EXPECT_EQ(Deliver(), (Names{"B", "A"}));
  // The connections went with the source.
  Signal another;
  a.ConnectTo(another);
  another.Emit();
  EXPECT_EQ(Deliver(), (Names{"A"}));
}

TEST_F(SignalDelivery, DestroyedQueuedListenerIsNeverDelivered) {
  Signal source;
  RecordingSignal kept(log, "kept");
  auto doomed = std::make_unique<RecordingSignal>(log, "doomed");
  doomed->ConnectTo(source);
  kept.ConnectTo(source);
  source.Emit();
  EXPECT_TRUE(doomed->IsQueued());
  doomed.reset();
  EXPECT_EQ(Deliver(), (Names{"kept"}));
}

TEST_F(SignalDelivery, CancelPendingTakesTheSignalOut) {
  RecordingSignal a(log, "A");
  a.Post();
  a.CancelPending();
  a.CancelPending();  // not queued: harmless
  EXPECT_TRUE(SignalQueue::IsEmpty());
  EXPECT_EQ(Deliver(), Names{});
}

TEST_F(SignalDelivery, ConnectingTwiceKeepsOneConnectionAndRecordsAreReused) {
  Signal source, stranger;
  RecordingSignal a(log, "A");
  a.ConnectTo(source);
  const std::size_t allocated = Connection::RecordsAllocated();
  a.ConnectTo(source);
  a.DisconnectFrom(stranger);  // not connected: nothing happens
  source.Emit();
  EXPECT_EQ(Deliver(), (Names{"A"}));

  for (int i = 0; i < 100; ++i) {
    a.DisconnectFrom(source);
    a.ConnectTo(source);
  }
  EXPECT_EQ(Connection::RecordsAllocated(), allocated) << "disconnected records are reused";

  a.ConnectTo(stranger);
  a.DisconnectFromAll();
  source.Emit();
  stranger.Emit();
  EXPECT_EQ(Deliver(), Names{});
  EXPECT_GE(Connection::RecordsPooled(), 2u);

  Connection::FreePool();  // as at shutdown: pooled records go, connections stay
  EXPECT_EQ(Connection::RecordsPooled(), 0u);
  Signal kept;
  RecordingSignal b(log, "B");
  b.ConnectTo(kept);
  Connection::FreePool();
  kept.Emit();
  EXPECT_EQ(Deliver(), (Names{"B"}));
}

TEST_F(SignalDelivery, ClosedGateHoldsDeliveriesBack) {
  RecordingSignal a(log, "A");
  a.Post();
  SignalQueueGate = 0;
  EXPECT_EQ(Deliver(), Names{});
  SignalQueueGate = 1;
  EXPECT_EQ(Deliver(), (Names{"A"}));
}

// Posts its partner (and itself, once) during its own delivery.
class ChainingSignal : public RecordingSignal {
 public:
  using RecordingSignal::RecordingSignal;
  void Notify() override {
    RecordingSignal::Notify();
    if (partner != nullptr) partner->Post();
    if (repostsLeft-- > 0) Post();
  }
  Signal* partner = nullptr;
  int repostsLeft = 0;
};

TEST_F(SignalDelivery, SignalsQueuedDuringDeliveryAreTakenByTheSameStep) {
  ChainingSignal first(log, "first", 1);
  RecordingSignal low(log, "low", -1), high(log, "high", 5);
  first.partner = &high;
  first.repostsLeft = 1;
  low.Post();
  first.Post();
  EXPECT_EQ(Deliver(), (Names{"first", "high", "first", "high", "low"}));
}

class SelfDestroyingSignal : public Signal {
 public:
  explicit SelfDestroyingSignal(int& destroyed) : destroyed_(destroyed) {}
  ~SelfDestroyingSignal() override { ++destroyed_; }
  void Notify() override { delete this; }

 private:
  int& destroyed_;
};

TEST_F(SignalDelivery, ListenerMayDestroyItselfWhileDelivered) {
  int destroyed = 0;
  Signal source;
  (new SelfDestroyingSignal(destroyed))->ConnectTo(source);
  source.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(destroyed, 1);
  source.Emit();  // the connection left with the listener
  SignalQueue::DeliverPending();
}

TEST_F(SignalDelivery, CallbackCallsItsOwnersFunction) {
  struct Owner {
    int calls = 0;
    static void OnSignal(void* self) { ++static_cast<Owner*>(self)->calls; }
  } owner;
  Signal source;
  SignalCallback callback(&owner, &Owner::OnSignal);
  callback.ConnectTo(source);
  source.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(owner.calls, 1);
}

// Workers emit a storm while this thread runs the idle step: every listener
// is delivered, none more often than it was emitted, and the queue drains.
TEST_F(SignalDelivery, WorkersEmitWhileTheGuiThreadDelivers) {
  constexpr int kWorkers = 4;
  constexpr int kListenersPerSource = 8;
  constexpr int kEmits = 2000;
  std::vector<std::unique_ptr<Signal>> sources;
  std::vector<std::unique_ptr<RecordingSignal>> listeners;
  for (int w = 0; w < kWorkers; ++w) {
    sources.push_back(std::make_unique<Signal>());
    for (int l = 0; l < kListenersPerSource; ++l) {
      listeners.push_back(std::make_unique<RecordingSignal>(log, "x", static_cast<std::int8_t>(l % 3 - 1)));
      listeners.back()->ConnectTo(*sources.back());
      if (l == 0) listeners.back()->ConnectTo(*sources[0]);  // shared with the first source
    }
  }
  std::atomic<int> running{kWorkers};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kEmits; ++i) sources[w]->Emit();
      running.fetch_sub(1);
    });
  }
  while (running.load() > 0) SignalQueue::DeliverPending();
  for (auto& worker : workers) worker.join();
  SignalQueue::DeliverPending();
  log.Take();
  EXPECT_TRUE(SignalQueue::IsEmpty());
  for (auto& listener : listeners) {
    EXPECT_GE(listener->deliveries.load(), 1);
    EXPECT_LE(listener->deliveries.load(), 2 * kEmits);
  }
}

}  // namespace
